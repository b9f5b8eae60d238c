/*
 * Dispatches component events and passes exceptions that leave a handler to one hook shared by the
 * whole program. The base class accepts no stored property itself, so a name handed up to it ends
 * at the reader's UnknownProperty.
 */
#include "Component.h"

#include "FormReader.h"

#include <algorithm>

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

void TComponent::Fire(const TNotifyEvent &handler)
{
    if (!handler)
        return;
    try {
        handler(this);
    } catch (...) {
        // Without a hook the exception carries on to the caller; a hook runs inside this catch
        // block, so it can rethrow to examine the exception.
        const THandlerExceptionHook &hook = HandlerExceptionHook();
        if (!hook)
            throw;
        hook(this);
    }
}
