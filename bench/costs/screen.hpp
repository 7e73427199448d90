#pragma once
// When a program's first frame reaches the screen: the display's root window is read every few
// milliseconds, a few rows at a time.

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <vector>

#include "costs/processes.hpp"

namespace zumi::bench {

class ScreenReader {
  public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Pixels of a few rows across the screen, as 0xRRGGBB: reading whole screens this often
    // would keep the display server from drawing the programs being measured.
    std::vector<unsigned long> samples() const;

  private:
    Display* display_;
    Window root_;
    int width_ = 0;
    int height_ = 0;
};

using FramePredicate = std::function<bool(const std::vector<unsigned long>&)>;

// The home view: pictures, texts, gradients.
bool home_view_painted(const std::vector<unsigned long>& pixels);
// The blank page: a white window.
bool blank_page_painted(const std::vector<unsigned long>& pixels);

// Seconds from the program's start to the first screen `painted` accepts, or nothing.
std::optional<double> first_frame(const ScreenReader& screen, const Started& started, const FramePredicate& painted);

}  // namespace zumi::bench
