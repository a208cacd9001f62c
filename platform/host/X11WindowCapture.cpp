/*
 * Raises X windows and copies their visible pixels into JUCE images over a display connection of
 * its own. A handle is first checked to be a possible window id, then each X request runs under an
 * ErrorTrap, because a window can vanish at any moment and X's default error handler ends the
 * process. capture() narrows the window to its part on the screen before it reads, and explains
 * each refusal through problem. The error code is shared by the whole process, so only one trap
 * may be active at a time.
 */
#include "host/X11WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace tvrn::sim
{
namespace
{
// X reports a bad window id through a process-wide handler that gets no context of ours.
int lastErrorCode = 0;

// Keeps only the latest error code. Xlib ignores the return value.
int noteError(Display*, XErrorEvent* event)
{
    lastErrorCode = event->error_code;
    return 0;
}

// Catches the X errors of one capture instead of letting the default handler end the process.
class ErrorTrap
{
public:
    explicit ErrorTrap(Display* d) : display(d)
    {
        // Errors of earlier requests arrive now and go to the handler that was there before, not
        // into this trap's count.
        XSync(display, False);
        lastErrorCode = 0;
        previous = XSetErrorHandler(noteError);
    }
    ~ErrorTrap()
    {
        // Requests such as XRaiseWindow get no reply, so their errors may still be on the way.
        // Waiting for them here keeps them from reaching the restored handler.
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    // A copy would put the previous handler back twice.
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    bool failed() const
    {
        // Xlib buffers requests and errors come late, so the answer only holds after a round trip.
        // An error stays noted until the next trap starts.
        XSync(display, False);
        return lastErrorCode != 0;
    }

private:
    Display* display;
    int (*previous)(Display*, XErrorEvent*) = nullptr;
};

// X ids use 29 bits; anything larger is a pointer, not a window on the display.
constexpr std::uintptr_t largestWindowId = 0x1FFFFFFF;

// Scales one colour channel to 0..255 whatever its width. With mask 0xF800 and pixel 0x8000 the
// shift is 11, top is 31 and the value 16, which gives 16 * 255 / 31 = 131.
juce::uint8 channel(unsigned long pixel, unsigned long mask)
{
    // With no bits in the mask the shift would be the full width of the type, which is undefined,
    // and top would be 0 in the division.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    return static_cast<juce::uint8>(((pixel & mask) >> shift) * 255 / top);
}

juce::Image imageOf(XImage& pixels)
{
    // The image is not cleared first, since the loops set every pixel.
    juce::Image image(juce::Image::RGB, pixels.width, pixels.height, false);
    juce::Image::BitmapData out(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            const unsigned long p = XGetPixel(&pixels, x, y);
            out.setPixelColour(x, y,
                               juce::Colour(channel(p, pixels.red_mask), channel(p, pixels.green_mask),
                                            channel(p, pixels.blue_mask)));
        }
    return image;
}

// Only the part of the window on the screen has pixels to read.
juce::Rectangle<int> visibleArea(Display* display, Window window, const XWindowAttributes& attributes)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    // The screen in the window's own coordinates. A 400x300 window at (-50, 20) on a 1920x1080
    // screen gives a rectangle from (50, -20), and the intersection is x 50 to 400 and y 0 to 300.
    const juce::Rectangle<int> onScreen(-rootX, -rootY, WidthOfScreen(attributes.screen),
                                        HeightOfScreen(attributes.screen));
    return onScreen.getIntersection({0, 0, attributes.width, attributes.height});
}
} // namespace

X11WindowCapture::X11WindowCapture() : display(XOpenDisplay(nullptr)) {}

X11WindowCapture::~X11WindowCapture()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

void X11WindowCapture::bringToFront(HWND handle)
{
    const auto id = reinterpret_cast<std::uintptr_t>(handle);
    // Handles that cannot be window ids are dropped before the cast to Window, so none is sent to
    // the X server.
    if (display == nullptr || id == 0 || id > largestWindowId)
        return;
    // The window may be gone already; the trap swallows that error, and its destructor also sends
    // the buffered raise request.
    ErrorTrap trap(display);
    XRaiseWindow(display, static_cast<Window>(id));
}

std::optional<juce::Image> X11WindowCapture::capture(HWND handle, std::string& problem)
{
    // Sets the reason and returns the empty result together, so that no refusal leaves problem
    // unset.
    const auto refuse = [&problem](const char* why)
    {
        problem = why;
        return std::optional<juce::Image>();
    };
    const auto id = reinterpret_cast<std::uintptr_t>(handle);
    if (display == nullptr)
        return refuse("there is no display");
    if (id == 0 || id > largestWindowId)
        return refuse("its handle is no window on the display");
    const auto window = static_cast<Window>(id);
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || trap.failed())
        return refuse("no window on the display has its handle");
    // XGetImage fails with BadMatch on a window that is not viewable, which includes one whose
    // parent is unmapped.
    if (attributes.map_state != IsViewable)
        return refuse("its window is not showing");
    const auto area = visibleArea(display, window, attributes);
    // An empty area would ask XGetImage for a size of zero, which is an error.
    if (area.isEmpty())
        return refuse("its window is off the screen");
    XImage* pixels =
        XGetImage(display, window, area.getX(), area.getY(), static_cast<unsigned>(area.getWidth()),
                  static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap);
    // The window can close or be hidden after the checks above, so the read itself is checked as
    // well.
    const bool unreadable = pixels == nullptr || trap.failed();
    std::optional<juce::Image> image;
    if (!unreadable)
        image = imageOf(*pixels);
    // The XImage belongs to the caller and is freed on the failure path too; by now imageOf() has
    // copied its pixels.
    if (pixels != nullptr)
        XDestroyImage(pixels);
    return unreadable ? refuse("its window's pixels could not be read") : image;
}
} // namespace tvrn::sim
