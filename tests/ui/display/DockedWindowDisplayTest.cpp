// A docked window on a real display: its host view is an X window of its own that REAPER's docker
// holds, and the keyboard hook can tell when one of the extension's text fields has the keys.
#include "host/DockedWindow.h"
#include "host/HostWindow.h"
#include "host/Swell.h"
#include "support/MessageLoop.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tvrn::host
{
namespace
{
class DockedWindowDisplayTest : public testing::SimFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DockedWindow::loadApi(sim.pluginInfo()));
        swell::bind(sim.pluginInfo());
    }
    void TearDown() override { swell::unbind(); }
};

// A form with a text field and a button, as the extension's windows have.
class Form : public juce::Component
{
public:
    Form()
    {
        addAndMakeVisible(field);
        addAndMakeVisible(button);
        field.setBounds(10, 10, 200, 24);
        button.setBounds(10, 40, 100, 24);
        button.setWantsKeyboardFocus(true);
    }

    juce::TextEditor field;
    juce::TextButton button{"OK"};
};

TEST_F(DockedWindowDisplayTest, TheHostViewIsAnXWindowOnTheScreenThatTheDockerHolds)
{
    DockedWindow main(api, mainIdentity, [] { return new juce::Component(); }, {});
    main.show();
    const auto handle = reinterpret_cast<std::uintptr_t>(main.nativeHandle());

    EXPECT_GT(handle, 0u);
    EXPECT_LE(handle, 0x1FFFFFFFu) << "an X window id, not an address";
    ASSERT_EQ(sim.host().docked.size(), 1u);
    EXPECT_EQ(sim.host().docked[0].window, static_cast<HWND>(main.nativeHandle()));
    EXPECT_EQ(describeDockHostView(main.nativeHandle()), "nsview frame=900x340 hidden=false window=attached");
    ASSERT_TRUE(testing::runMessageLoopUntil(
        [&]
        {
            HostWindowGeometry geometry;
            return hostWindowGeometry(main.nativeHandle(), geometry) && geometry.width == 900 &&
                   geometry.height == 340 && geometry.titleBarHeight == 0;
        }));
    main.close();
    EXPECT_TRUE(sim.host().docked.empty());
}

TEST_F(DockedWindowDisplayTest, KnowsWhenATextFieldHasTheKeyboard)
{
    Form* form = nullptr;
    DockedWindow main(api, mainIdentity, [&] { return form = new Form(); }, {});
    main.show();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return form->isShowing(); }));

    // The toolkit gives a component the keys only once the window manager has focused its window.
    const auto focus = [](juce::Component& component)
    {
        return testing::runMessageLoopUntil(
            [&]
            {
                if (!component.hasKeyboardFocus(false))
                    component.grabKeyboardFocus();
                return component.hasKeyboardFocus(false);
            });
    };
    ASSERT_TRUE(focus(form->field));
    EXPECT_TRUE(main.hasTextInputFocus());
    ASSERT_TRUE(focus(form->button));
    EXPECT_FALSE(main.hasTextInputFocus());
}
} // namespace
} // namespace tvrn::host
