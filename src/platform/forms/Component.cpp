/*
 * Keeps the ownership tree of components and runs their event handlers. A component enters its
 * owner's list on construction and leaves it on destruction, so deleting an owner deletes what it
 * owns. Fire counts running handlers, and work given to AfterHandler waits until that count
 * returns to zero.
 */
#include "Component.h"

#include "FormReader.h"

#include <algorithm>
#include <utility>

namespace {

THandlerExceptionHook &HandlerExceptionHook()
{
    static THandlerExceptionHook hook;
    return hook;
}

} // namespace

void SetHandlerExceptionHook(THandlerExceptionHook hook)
{
    HandlerExceptionHook() = std::move(hook);
}

TComponent::TComponent(TComponent *owner) : m_owner(owner)
{
    if (owner)
        owner->m_components.push_back(this);
}

TComponent::~TComponent()
{
    // Done while the list still exists, as each child's destructor erases itself from it.
    DestroyComponents();
    if (m_owner) {
        auto &siblings = m_owner->m_components;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
}

void TComponent::DestroyComponents()
{
    // Each leaves the list as it goes.
    while (!m_components.empty())
        delete m_components.back();
}

void TComponent::SetName(const std::string &name)
{
    m_name = name;
}

void TComponent::ReadProperty(const FormProperty &property, TReader &reader)
{
    reader.UnknownProperty(property);
}

namespace {

int g_handlersRunning = 0;
std::vector<std::function<void()>> g_afterHandler;

// A handler running; the last to end runs what waits for it.
struct HandlerRun
{
    HandlerRun() { ++g_handlersRunning; }
    ~HandlerRun()
    {
        if (--g_handlersRunning != 0)
            return;
        // The list is emptied first, so a handler fired by a callback can queue more without
        // altering the sequence being walked.
        for (const std::function<void()> &after : std::exchange(g_afterHandler, {}))
            after();
    }
    HandlerRun(const HandlerRun &) = delete;
    HandlerRun &operator=(const HandlerRun &) = delete;
};

} // namespace

void AfterHandler(std::function<void()> after)
{
    if (g_handlersRunning == 0)
        after();
    else
        g_afterHandler.push_back(std::move(after));
}

void TComponent::Fire(const TNotifyEvent &handler)
{
    if (!handler)
        return;
    try {
        // Declared inside the try, so that unwinding ends the run, and the outermost run's queued
        // work is done, before the hook is called.
        const HandlerRun run;
        handler(this);
    } catch (...) {
        const THandlerExceptionHook &hook = HandlerExceptionHook();
        if (!hook)
            throw;
        hook(this);
    }
}
