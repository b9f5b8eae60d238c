#pragma once

#include "UnicodeString.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject
{
public:
    virtual ~TObject() = default;
};

// An event handler: receives the object that raised the event.
using TNotifyEvent = std::function<void(TObject *sender)>;

struct FormProperty;
class TReader;

// A named part of a form. The owner destroys the components it owns with itself.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    const std::string &Name() const { return m_name; }
    virtual void SetName(const std::string &name);
    TComponent *Owner() const { return m_owner; }

    // Sets one property from the stored form description; throws EReadError for a
    // property this class does not have.
    virtual void ReadProperty(const FormProperty &property, TReader &reader);
    // Called once the whole description has been read.
    virtual void Loaded() {}

    const std::vector<std::unique_ptr<TComponent>> &Components() const { return m_components; }

protected:
    // Runs an event handler; an exception that leaves it goes to the application's error box.
    void Fire(const TNotifyEvent &handler);
    void DestroyComponents();

private:
    TComponent *m_owner;
    std::string m_name;
    std::vector<std::unique_ptr<TComponent>> m_components;
};
