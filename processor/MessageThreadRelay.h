#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Runs a fixed action later on the message thread. Triggering is safe from any thread, the audio
// thread included: it sets a flag and, unless the action is already pending, posts one message made
// in advance (the framework's queue holds its lock only to append it). Triggers before the action
// runs collapse into one. A pending action is cancelled when the relay is destroyed.
class MessageThreadRelay : private juce::AsyncUpdater
{
public:
    explicit MessageThreadRelay(std::function<void()> actionToRun) : action(std::move(actionToRun)) {}
    ~MessageThreadRelay() override { cancelPendingUpdate(); }

    void trigger() { triggerAsyncUpdate(); }

private:
    void handleAsyncUpdate() override { action(); }

    std::function<void()> action;
};
