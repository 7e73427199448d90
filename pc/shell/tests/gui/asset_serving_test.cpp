// The embedded page served under the app origin: every entry byte for byte with its media
// type, and the fallbacks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixture_app.hpp"

namespace zumi {
namespace {

Json file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    Json bytes = Json::array();
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        bytes.push_back(static_cast<unsigned char>(*it));
    }
    return bytes;
}

// What the page receives for `path`: status, media type and bytes.
Json fetch(App& app, const std::string& path) {
    auto got = testing::page_eval(app, "main", "const r = await fetch(" + Json(path).dump() + R"();
        return {status: r.status, type: r.headers.get("content-type"),
                bytes: Array.from(new Uint8Array(await r.arrayBuffer()))};)");
    return got ? *got : Json(got.error());
}

TEST(AssetServing, EveryEntryAndTheFallbacks) {
    fixture::use_private_data_folders();
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        const std::filesystem::path dist(FIXTURE_DIST);
        for (const auto& entry : shell_fixture_assets().entries()) {
            const Json got = fetch(app, std::string(entry.path));
            EXPECT_EQ(got["status"], 200) << entry.path;
            EXPECT_EQ(got["type"], std::string(media_type_for(entry.path))) << entry.path;
            EXPECT_EQ(got["bytes"], file_bytes(dist / std::string(entry.path.substr(1))))
                << entry.path;
        }
        const std::pair<const char*, const char*> fallbacks[] = {
            {"/", "index.html"},
            {"/unknown/route", "index.html"},
            {"/placeholders/covers/missing.webp", "index.html"},
            {"/sub", "sub.html"},
            {"/docs/", "docs/index.html"},
            {"/assets/app.js?v=2", "assets/app.js"},
        };
        for (const auto& [path, file] : fallbacks) {
            EXPECT_EQ(fetch(app, path)["bytes"], file_bytes(dist / file)) << path;
        }
        // The module script ran and its UTF-8 text arrived intact.
        EXPECT_EQ(
            testing::page_eval(app, "main", "return document.getElementById('root').textContent;"),
            Json("Boutique prête"));
    }));
}

// A picture that new elements show once the page has loaded comes from the engine's memory, not
// from a new request (each request would decode a copy of its own), with the window's low-memory
// switch too.
TEST(AssetServing, APictureShownAgainAfterTheLoadIsTakenFromMemory) {
    fixture::use_private_data_folders();
    AppContext context = fixture::context();
    context.windows[0].additional_browser_args = "--enable-low-end-device-mode";
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), context, [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        const auto complete_at_once = testing::page_eval(app, "main", R"(
            if (document.readyState !== "complete") await new Promise((done) => addEventListener("load", done));
            const first = new Image();
            first.src = "/placeholders/pixel.webp";
            await first.decode();
            document.body.append(first);
            const again = [];
            for (let i = 0; i < 3; i++) {
                const picture = document.createElement("img");
                picture.src = "/placeholders/pixel.webp";
                document.body.append(picture);
                again.push(picture.complete);
            }
            return again;)");
        EXPECT_EQ(complete_at_once, Json::array({true, true, true}));
    }));
}

}  // namespace
}  // namespace zumi
