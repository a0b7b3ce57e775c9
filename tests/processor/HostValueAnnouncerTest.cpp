#include "processor/HostValueAnnouncer.h"
#include "tests/processor/FakeEditController.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
struct NotAController : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

const std::vector<float> values{0.1f, 0.2f, 1.0f, 0.4f, 0.5f, 0.6f};

// This thread is the message thread.
struct HostValueAnnouncerTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI messageLoop;
    FakeEditController controller{5};
    HostValueAnnouncer announcer;
};
} // namespace

TEST_F(HostValueAnnouncerTest, HandsTheControllerTheValuesThenAsksTheHostToReadThem)
{
    announcer.listenerAdded(&controller);
    controller.duringHostCall([&] { announcer.announce(values, 2); });

    EXPECT_EQ(controller.values(), values);
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(FakeEditController::programId), 2.0 / 4.0)
        << "program 2 of 0 to 4";
    const auto restarts = controller.restarts();
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0].flags, Steinberg::Vst::kParamValuesChanged);
    EXPECT_EQ(restarts[0].values, values);
    EXPECT_TRUE(restarts[0].insideHostCall) << "at once, as the VST3 SDK's example does";
    EXPECT_EQ(controller.edits(), 0) << "nothing reaches the host as an edit";
}

TEST_F(HostValueAnnouncerTest, HostsThatCannotBeAskedDuringTheirOwnCallAreAskedFromTheMessageThread)
{
    const std::pair<const char*, bool> hosts[] = {
        {"Ardour", true}, {"Mixbus32C", true}, {"REAPER", false}, {"Cubase", false}};
    for (const auto& [name, afterTheCall] : hosts)
    {
        SCOPED_TRACE(name);
        FakeEditController hostController(5);
        FakeHostApplication application(name);
        HostValueAnnouncer hostAnnouncer;
        hostAnnouncer.hostApplicationKnown(&application);
        hostAnnouncer.listenerAdded(&hostController);
        hostController.duringHostCall(
            [&]
            {
                // Two announcements before the message thread comes ask once.
                hostAnnouncer.announce(values, 2);
                hostAnnouncer.announce(values, 2);
            });
        EXPECT_EQ(hostController.restarts().size(), afterTheCall ? 0u : 2u);

        MessageLoop::runPending();
        const auto restarts = hostController.restarts();
        ASSERT_EQ(restarts.size(), afterTheCall ? 1u : 2u);
        EXPECT_EQ(restarts.back().insideHostCall, !afterTheCall);
        EXPECT_EQ(restarts.back().values, values);
    }
}

TEST_F(HostValueAnnouncerTest, AProgramOutsideTheHostsListLeavesTheHostsProgramAlone)
{
    controller.setParamNormalized(FakeEditController::programId, 0.75);
    announcer.listenerAdded(&controller);
    for (const int program : {-1, 5, 99})
    {
        announcer.announce(values, program);
        EXPECT_DOUBLE_EQ(controller.getParamNormalized(FakeEditController::programId), 0.75) << program;
    }
}

TEST_F(HostValueAnnouncerTest, AnnouncesNothingWithoutAController)
{
    NotAController other;
    announcer.announce(values, 0);
    announcer.listenerAdded(&other);
    announcer.announce(values, 0);
    EXPECT_EQ(controller.handovers(), 0);
    EXPECT_TRUE(controller.restarts().empty());

    announcer.listenerAdded(&controller);
    announcer.listenerRemoved(&other);
    announcer.announce(values, 0);
    EXPECT_EQ(controller.handovers(), 1) << "another listener's leaving keeps the controller";

    announcer.listenerRemoved(&controller);
    announcer.announce(values, 0);
    EXPECT_EQ(controller.handovers(), 1);
    EXPECT_EQ(controller.restarts().size(), 1u);
}

TEST_F(HostValueAnnouncerTest, AControllerThatLeavesBeforeTheMessageThreadComesIsNotAsked)
{
    FakeHostApplication ardour("Ardour");
    announcer.hostApplicationKnown(&ardour);
    announcer.listenerAdded(&controller);
    announcer.announce(values, 0);
    announcer.listenerRemoved(&controller);
    MessageLoop::runPending();
    EXPECT_TRUE(controller.restarts().empty());
}
