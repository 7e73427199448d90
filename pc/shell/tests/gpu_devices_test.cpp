// A GPU counts when the user may open one of its driver's device nodes, whichever driver it is.

#include "shell/gpu_devices.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace zumi {
namespace {

namespace fs = std::filesystem;

// A folder of stand-in device nodes (plain files), removed at the end.
class DeviceFolder {
  public:
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates that folder.
    DeviceFolder() {
        char pattern[] = "/tmp/zumi-devices-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~DeviceFolder() { fs::remove_all(path_); }

    // Creates parent folders as needed, then an empty file for the node, then sets its
    // permissions. The default owner read-write lets the owner open it.
    void add(const fs::path& node,
             fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        fs::create_directories((path_ / node).parent_path());
        std::ofstream(path_ / node).close();
        fs::permissions(path_ / node, perms);
    }
    std::string path() const { return path_.string(); }

  private:
    fs::path path_;
};

TEST(GpuDevices, AnOpenableNodeOfAGraphicsDriver) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> nodes;
        bool gpu;
    };
    // Only nodes named like a graphics driver's count: dri card and render nodes, nvidia nodes and
    // dxg. A dri/by-path name and other devices do not.
    const Case cases[] = {
        {"no device at all", {}, false},
        {"other devices only",
         {"null", "tty0", "dri/by-path/pci-0000:00:02.0-render", "fb0"},
         false},
        {"a render node", {"dri/renderD128"}, true},
        {"a card node", {"dri/card0"}, true},
        {"NVIDIA's own driver", {"nvidiactl", "nvidia0"}, true},
        {"WSL's GPU", {"dxg"}, true},
    };
    for (const Case& c : cases) {
        DeviceFolder devices;
        for (const char* node : c.nodes) devices.add(node);
        EXPECT_EQ(can_open_gpu_device(devices.path()), c.gpu) << c.what;
    }
    EXPECT_FALSE(can_open_gpu_device("/nonexistent/devices")) << "no device folder";
}

TEST(GpuDevices, ANodeTheUserMayNotOpenIsNoGpu) {
    // Permission bits do not stop the superuser, so this case only holds for other users.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may open any node";
    DeviceFolder devices;
    // One node has no permission bits and the other only owner read, and the test expects neither
    // to count as a GPU.
    devices.add("dri/card0", fs::perms::none);
    devices.add("dri/renderD128", fs::perms::owner_read);
    EXPECT_FALSE(can_open_gpu_device(devices.path()));
}

}  // namespace
}  // namespace zumi
