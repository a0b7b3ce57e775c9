/*
 * Checks a component handler placed between the edit controller and the host's handler. A restart
 * request for parameter values reaches the host as one performEdit per parameter other than the
 * program, with no gestures. The rest of the restart flags pass on with that flag removed; edits
 * and gestures pass unchanged; queries for the second handler interface are answered by the host.
 * CountedHostHandler records every call and counts references, so the tests can check both what
 * reaches the host and that the wrapper lets go of it.
 */
#include "processor/ValuesAsEditsHandler.h"
#include "tests/processor/FakeEditController.h"

#include <gtest/gtest.h>

namespace Vst = Steinberg::Vst;

namespace
{
// A host's component handler that also offers the second handler interface, as hosts do, and
// counts the references held on it.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wnon-virtual-dtor")
struct CountedHostHandler : Vst::IComponentHandler, Vst::IComponentHandler2
{
    // Starts at 1 for the test's own hold on the object.
    std::atomic<Steinberg::uint32> references{1};
    std::vector<std::pair<Vst::ParamID, double>> edits;
    std::vector<std::string> gestures;
    std::vector<Steinberg::int32> restarts;

    Steinberg::tresult PLUGIN_API beginEdit(Vst::ParamID id) override
    {
        gestures.push_back("begin " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        edits.emplace_back(id, value);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Vst::ParamID id) override
    {
        gestures.push_back("end " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        restarts.push_back(flags);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API startGroupEdit() override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API finishGroupEdit() override { return Steinberg::kResultOk; }

    // Answers only the second handler interface; any other identifier gives kNoInterface with the
    // out pointer cleared.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(wanted, Vst::IComponentHandler2::iid))
        {
            // The interface is handed out holding a reference, which the caller must release.
            addRef();
            *object = static_cast<Vst::IComponentHandler2*>(this);
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    // The test owns the object; its count only tells who still holds it.
    Steinberg::uint32 PLUGIN_API release() override { return --references; }
};
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

// The framework's controller with the handler between it and the host.
struct ValuesAsEditsHandlerTest : ::testing::Test
{
    CountedHostHandler host;
    FakeEditController controller{5};

    ValuesAsEditsHandlerTest()
    {
        // owned() adopts the new handler's initial reference and drops it at the end of the
        // statement, leaving the controller's own reference as the only one.
        controller.setComponentHandler(Steinberg::owned(new ValuesAsEditsHandler(controller, host)).get());
        // Values 0.1 to 0.6 on ids 0 to 5, so each reported value tells which parameter it came
        // from.
        for (Vst::ParamID id = 0; id < 6; ++id)
            controller.setParamNormalized(id, 0.1 * (id + 1));
        controller.setParamNormalized(FakeEditController::bypassId, 1.0);
        // The program gets a value of its own, so its absence from the reported edits shows it was
        // skipped and not merely zero.
        controller.setParamNormalized(FakeEditController::programId, 0.5);
    }

    Vst::IComponentHandler& handler() { return *controller.getComponentHandler(); }
};
} // namespace

TEST_F(ValuesAsEditsHandlerTest, ARequestToReadEveryValueReportsEachAsAnEditInstead)
{
    // The controller is told the restart succeeded although the host receives no restart.
    EXPECT_EQ(handler().restartComponent(Vst::kParamValuesChanged), Steinberg::kResultOk);
    EXPECT_TRUE(host.restarts.empty());
    // Seven is the six ids set above plus bypass.
    ASSERT_EQ(host.edits.size(), 7u) << "every value but the program, the host's own choice";
    for (Vst::ParamID id = 0; id < 6; ++id)
    {
        EXPECT_EQ(host.edits[id].first, id);
        EXPECT_DOUBLE_EQ(host.edits[id].second, 0.1 * (id + 1));
    }
    EXPECT_EQ(host.edits[6], (std::pair<Vst::ParamID, double>{FakeEditController::bypassId, 1.0}))
        << "a restored state may change it too";
    EXPECT_TRUE(host.gestures.empty()) << "values, not a user's touch to record";
}

TEST_F(ValuesAsEditsHandlerTest, OtherRestartFlagsReachTheHostUnchanged)
{
    // This call also carries the values flag: it yields the seven edits, and the host's restart
    // keeps only the latency flag.
    handler().restartComponent(Vst::kParamValuesChanged | Vst::kLatencyChanged);
    handler().restartComponent(Vst::kLatencyChanged | Vst::kParamTitlesChanged);
    // The second call lacks the values flag, so no further edits follow and the count stays at
    // seven.
    EXPECT_EQ(host.edits.size(), 7u);
    EXPECT_EQ(host.restarts, (std::vector<Steinberg::int32>{
                                 Vst::kLatencyChanged, Vst::kLatencyChanged | Vst::kParamTitlesChanged}));
}

TEST_F(ValuesAsEditsHandlerTest, EditsAndGesturesPassUnchanged)
{
    handler().beginEdit(3);
    handler().performEdit(3, 0.25);
    handler().endEdit(3);
    EXPECT_EQ(host.gestures, (std::vector<std::string>{"begin 3", "end 3"}));
    ASSERT_EQ(host.edits.size(), 1u);
    EXPECT_EQ(host.edits[0], (std::pair<Vst::ParamID, double>{3, 0.25}));
}

TEST_F(ValuesAsEditsHandlerTest, OtherInterfacesAreTheHostsOwn)
{
    void* object = nullptr;
    ASSERT_EQ(handler().queryInterface(Vst::IComponentHandler2::iid, &object), Steinberg::kResultOk);
    EXPECT_EQ(object, static_cast<Vst::IComponentHandler2*>(&host));
    static_cast<Vst::IComponentHandler2*>(object)->release();

    ASSERT_EQ(handler().queryInterface(Vst::IComponentHandler::iid, &object), Steinberg::kResultOk);
    // For the first handler interface the wrapper answers with itself, holding a reference that
    // the next line releases.
    EXPECT_EQ(object, &handler());
    handler().release();

    // Neither the wrapper nor the host offers this interface, so the query fails with a cleared
    // pointer.
    EXPECT_EQ(handler().queryInterface(Vst::IHostApplication::iid, &object), Steinberg::kNoInterface);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ValuesAsEditsHandlerTest, TheHostsHandlerIsReleasedWithIt)
{
    // The controller holds one reference on the host through the handler between them (and one
    // on the second handler interface it asked for).
    const auto held = host.references.load();
    controller.setComponentHandler(nullptr);
    // held is read after setup, so it includes both references; destroying the wrapper must give
    // both back.
    EXPECT_EQ(host.references.load(), held - 2);
}
