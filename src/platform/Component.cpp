#include "Component.h"

#include "Application.h"
#include "FormReader.h"

TComponent::TComponent(TComponent *owner) : m_owner(owner)
{
    if (owner)
        owner->m_components.emplace_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    // Newest first, the reverse of creation.
    while (!m_components.empty()) {
        auto last = std::move(m_components.back());
        m_components.pop_back();
        last->m_owner = nullptr;
    }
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
        Application->HandleException(this);
    }
}
