/*
 * Tests how HostValueAnnouncer passes six parameter values and a program number to a VST3 edit
 * controller that it meets as a processor listener. By default it sets the values on the
 * controller and asks the host, within the host's own call, to read them again. For hosts named
 * Ardour or Mixbus32C it instead reports each value as an edit through the component handler. It
 * leaves the program alone when the number is outside the host's list, and it does nothing when no
 * controller is listening. FakeEditController records handovers, restart requests and edits, and
 * FakeHostApplication supplies the host's name.
 */
#include "processor/HostValueAnnouncer.h"
#include "tests/processor/FakeEditController.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
// A listener that is not an edit controller, used to show that the announcer ignores such
// listeners.
struct NotAController : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

// Distinct values, so a value sent to the wrong id shows up. The third value is the top of the
// range.
const std::vector<float> values{0.1f, 0.2f, 1.0f, 0.4f, 0.5f, 0.6f};

// This thread is the message thread.
struct HostValueAnnouncerTest : ::testing::Test
{
    // Sets up JUCE's message manager, so MessageLoop::runPending has a queue to drain.
    juce::ScopedJuceInitialiser_GUI messageLoop;
    // Five programs, numbered 0 to 4, give the program parameter four steps.
    FakeEditController controller{5};
    HostValueAnnouncer announcer;
};
} // namespace

TEST_F(HostValueAnnouncerTest, HandsTheControllerTheValuesThenAsksTheHostToReadThem)
{
    announcer.listenerAdded(&controller);
    // Announcing inside duringHostCall lets the restart record whether it came before the host's
    // call returned.
    controller.duringHostCall([&] { announcer.announce(values, 2); });

    EXPECT_EQ(controller.values(), values);
    // Program 2 normalised over steps 0 to 4: 2 / 4 = 0.5.
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(FakeEditController::programId), 2.0 / 4.0)
        << "program 2 of 0 to 4";
    const auto restarts = controller.restarts();
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0].flags, Steinberg::Vst::kParamValuesChanged);
    EXPECT_EQ(restarts[0].values, values);
    EXPECT_TRUE(restarts[0].insideHostCall) << "at once, as the VST3 SDK's example does";
    EXPECT_EQ(controller.edits(), 0) << "nothing reaches the host as an edit";
}

TEST_F(HostValueAnnouncerTest, HostsThatWaitOnThemselvesWhenAskedHearTheValuesAsEditsWithinTheirCall)
{
    // The name is what getName reports. The bool says whether that host should get edits instead
    // of a restart.
    const std::pair<const char*, bool> hosts[] = {
        {"Ardour", true}, {"Mixbus32C", true}, {"REAPER", false}, {"Cubase", false}};
    for (const auto& [name, asEdits] : hosts)
    {
        SCOPED_TRACE(name);
        FakeEditController hostController(5);
        FakeHostApplication application(name);
        HostValueAnnouncer hostAnnouncer;
        hostAnnouncer.hostApplicationKnown(&application);
        hostAnnouncer.listenerAdded(&hostController);
        hostController.duringHostCall([&] { hostAnnouncer.announce(values, 2); });

        EXPECT_EQ(hostController.restarts().size(), asEdits ? 0u : 1u);
        const auto edits = hostController.hostEdits();
        // Six edits for ids 0 to 5 in order. The bypass (id 6) and the program (id 7) are not
        // among them.
        ASSERT_EQ(edits.size(), asEdits ? values.size() : 0u)
            << "the values that changed; the host's bypass and program stay as the host set them";
        for (size_t index = 0; index < edits.size(); ++index)
        {
            EXPECT_EQ(edits[index].id, index);
            EXPECT_DOUBLE_EQ(edits[index].value, values[index]);
            EXPECT_TRUE(edits[index].insideHostCall) << "before the host's call returns";
            EXPECT_EQ(edits[index].thread, std::this_thread::get_id());
        }
        EXPECT_EQ(hostController.values(), values);
        // Nothing is left for later, when the host may have moved on.
        MessageLoop::runPending();
        EXPECT_EQ(hostController.hostEdits().size(), edits.size());
        EXPECT_EQ(hostController.restarts().size(), asEdits ? 0u : 1u);
    }
}

TEST_F(HostValueAnnouncerTest, TheFrameworksOwnRequestToReadTheValuesReachesArdourAsEditsToo)
{
    // Whichever the host hands over first.
    for (const bool applicationFirst : {true, false})
    {
        SCOPED_TRACE(applicationFirst ? "application first" : "controller first");
        FakeEditController hostController(5);
        FakeHostApplication ardour("Ardour");
        HostValueAnnouncer hostAnnouncer;
        if (applicationFirst)
            hostAnnouncer.hostApplicationKnown(&ardour);
        hostAnnouncer.listenerAdded(&hostController);
        if (!applicationFirst)
            hostAnnouncer.hostApplicationKnown(&ardour);
        // The application is handed over a second time, yet the count below shows that only one
        // handler sits between controller and host.
        hostAnnouncer.hostApplicationKnown(&ardour);

        // As the framework's controller asks inside the host's own restore of a state.
        for (Steinberg::Vst::ParamID id = 0; id < 6; ++id)
            hostController.setParamNormalized(id, values[id]);
        // The restart goes through the handler now installed on the controller, so for Ardour it
        // arrives as edits instead of being recorded as a restart.
        hostController.duringHostCall(
            [&]
            { hostController.getComponentHandler()->restartComponent(Steinberg::Vst::kParamValuesChanged); });
        EXPECT_TRUE(hostController.restarts().empty());
        const auto edits = hostController.hostEdits();
        // Seven edits: the six values plus the bypass, with the program left out.
        ASSERT_EQ(edits.size(), 7u) << "every value but the program, once: one handler between controller "
                                       "and host, however often it was told";
        for (const auto& edit : edits)
            EXPECT_TRUE(edit.insideHostCall);
    }
}

TEST_F(HostValueAnnouncerTest, AProgramOutsideTheHostsListLeavesTheHostsProgramAlone)
{
    // 0.75 × 4 = program 3 on this controller. It must survive each announce that follows.
    controller.setParamNormalized(FakeEditController::programId, 0.75);
    announcer.listenerAdded(&controller);
    // -1 lies below the list, 5 is one past program 4, and 99 is far past it.
    for (const int program : {-1, 5, 99})
    {
        announcer.announce(values, program);
        EXPECT_DOUBLE_EQ(controller.getParamNormalized(FakeEditController::programId), 0.75) << program;
    }
}

TEST_F(HostValueAnnouncerTest, AnnouncesNothingWithoutAController)
{
    NotAController other;
    // Announcing with no listener, or with only a listener that is not a controller, hands nothing
    // to the controller, which was never added.
    announcer.announce(values, 0);
    announcer.listenerAdded(&other);
    announcer.announce(values, 0);
    EXPECT_EQ(controller.handovers(), 0);
    EXPECT_TRUE(controller.restarts().empty());

    announcer.listenerAdded(&controller);
    announcer.listenerRemoved(&other);
    announcer.announce(values, 0);
    // A handover is counted when parameter 0 is set, so each announce that reaches the controller
    // adds one.
    EXPECT_EQ(controller.handovers(), 1) << "another listener's leaving keeps the controller";

    announcer.listenerRemoved(&controller);
    announcer.announce(values, 0);
    // After the controller leaves, nothing more arrives. The single restart comes from the one
    // earlier announce.
    EXPECT_EQ(controller.handovers(), 1);
    EXPECT_EQ(controller.restarts().size(), 1u);
}
