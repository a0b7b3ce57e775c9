#include "processor/HostValueAnnouncer.h"
#include "tests/processor/FakeEditController.h"

#include <gtest/gtest.h>

namespace
{
struct NotAController : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

const std::vector<float> values{0.1f, 0.2f, 1.0f, 0.4f, 0.5f, 0.6f};
} // namespace

TEST(HostValueAnnouncer, HandsTheControllerEveryValueBeforeTheHostIsAskedToReadThem)
{
    FakeEditController controller(5);
    HostValueAnnouncer announcer;
    announcer.listenerAdded(&controller);
    announcer.announce(values, 2);

    const auto announcements = controller.announcements();
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0].values, values);
    EXPECT_EQ(announcements[0].flags, Steinberg::Vst::kParamValuesChanged);
    EXPECT_DOUBLE_EQ(announcements[0].programValue, 2.0 / 4.0) << "program 2 of 0 to 4";
    EXPECT_EQ(controller.edits(), 0) << "nothing reaches the host as an edit";
}

TEST(HostValueAnnouncer, AProgramOutsideTheHostsListLeavesTheHostsProgramAlone)
{
    FakeEditController controller(5);
    controller.setParamNormalized(FakeEditController::programId, 0.75);
    HostValueAnnouncer announcer;
    announcer.listenerAdded(&controller);
    for (const int program : {-1, 5, 99})
    {
        announcer.announce(values, program);
        EXPECT_DOUBLE_EQ(controller.announcements().back().programValue, 0.75) << program;
    }
}

TEST(HostValueAnnouncer, AnnouncesNothingWithoutAController)
{
    FakeEditController controller(5);
    NotAController other;
    HostValueAnnouncer announcer;
    announcer.announce(values, 0);
    announcer.listenerAdded(&other);
    announcer.announce(values, 0);
    EXPECT_TRUE(controller.announcements().empty());

    announcer.listenerAdded(&controller);
    announcer.listenerRemoved(&other);
    announcer.announce(values, 0);
    EXPECT_EQ(controller.announcements().size(), 1u) << "another listener's leaving keeps the controller";

    announcer.listenerRemoved(&controller);
    announcer.announce(values, 0);
    EXPECT_EQ(controller.announcements().size(), 1u) << "a controller that left hears nothing more";
}
