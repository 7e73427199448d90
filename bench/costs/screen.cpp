/*
 * Reads the X root window through Xlib, taking every 60th row from row 30 and every second pixel
 * in each row, and polls those samples until a predicate accepts them. The two predicates judge a
 * painted home view by its number of distinct colours and a blank page by its share of white.
 * first_frame measures from Started::at, taken just before fork, and gives up 60 s after it.
 */
#include "costs/screen.hpp"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

namespace zumi::bench {

namespace {

using namespace std::chrono_literals;

constexpr auto kFrameTimeout = 60s;
constexpr int kRowStep = 60;                 // rows of the screen between two rows read
constexpr int kSampleStep = 2;               // pixels between two samples of a row
constexpr std::size_t kPaintedColours = 64;  // the home view: pictures, texts, gradients
constexpr double kWhiteShare = 0.2;          // the blank page: a white window

}  // namespace

ScreenReader::ScreenReader() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        std::fprintf(stderr, "no display: run under xvfb-run (see the head of client_bench.cpp)\n");
        std::exit(1);
    }
    root_ = DefaultRootWindow(display_);
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, root_, &attributes);
    width_ = attributes.width;
    height_ = attributes.height;
}

ScreenReader::~ScreenReader() { XCloseDisplay(display_); }

std::vector<unsigned long> ScreenReader::samples() const {
    std::vector<unsigned long> out;
    for (int y = kRowStep / 2; y < height_; y += kRowStep) {
        // Each call fetches one full-width row; a row that cannot be read is skipped.
        XImage* row = XGetImage(display_, root_, 0, y, width_, 1, AllPlanes, ZPixmap);
        if (!row) continue;
        // Masking to 24 bits keeps only the colour, so white compares equal to 0xffffff.
        for (int x = 0; x < width_; x += kSampleStep) out.push_back(XGetPixel(row, x, 0) & 0xffffff);
        XDestroyImage(row);
    }
    return out;
}

bool home_view_painted(const std::vector<unsigned long>& pixels) {
    // At least 64 distinct colours among the samples counts as painted.
    return std::set<unsigned long>(pixels.begin(), pixels.end()).size() >= kPaintedColours;
}

bool blank_page_painted(const std::vector<unsigned long>& pixels) {
    const auto white = std::count(pixels.begin(), pixels.end(), 0xffffffUL);
    // At least 20 per cent of the samples must be white; with 10000 samples, 2000 white ones
    // suffice. An empty set passes, since 0 >= 0.
    return static_cast<double>(white) >= kWhiteShare * static_cast<double>(pixels.size());
}

std::optional<double> first_frame(const ScreenReader& screen, const Started& started, const FramePredicate& painted) {
    while (Clock::now() - started.at < kFrameTimeout) {
        // The time is read after the predicate passes, so it includes the last sampling.
        if (painted(screen.samples())) return std::chrono::duration<double>(Clock::now() - started.at).count();
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

}  // namespace zumi::bench
