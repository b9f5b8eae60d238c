#pragma once

#include "UnicodeString.h"

#include <functional>
#include <string>
#include <vector>

class TObject
{
public:
    virtual ~TObject() = default;
};

// An event handler: receives the object that raised the event.
using TNotifyEvent = std::function<void(TObject *sender)>;

// Where an exception that leaves an event handler goes, called inside the catch block with the
// object whose event it was. The application object installs one for its lifetime; without
// one, the exception goes on to whoever raised the event.
using THandlerExceptionHook = std::function<void(TObject *sender)>;
void SetHandlerExceptionHook(THandlerExceptionHook hook);

// Runs `after` once the event handler that is running (the outermost, where one runs inside
// another) is over, before an exception that left it is shown; at once where none runs.
void AfterHandler(std::function<void()> after);

struct FormProperty;
class TReader;

// A named part of a form. Its owner destroys it with itself; a component destroyed first
// leaves its owner's list, as a QObject leaves its parent's.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    const std::string &Name() const { return m_name; }
    virtual void SetName(const std::string &name);

    // Sets one property from the stored form description; throws EReadError for a
    // property this class does not have.
    virtual void ReadProperty(const FormProperty &property, TReader &reader);
    // Called once the whole description has been read.
    virtual void Loaded() {}

    // The components this one owns, oldest first.
    const std::vector<TComponent *> &Components() const { return m_components; }

protected:
    // Runs an event handler; an exception that leaves it goes to the handler exception hook.
    void Fire(const TNotifyEvent &handler);
    // Destroys the owned components, newest first. A class whose members the components use
    // calls it in its own destructor, before those members go.
    void DestroyComponents();

private:
    TComponent *m_owner;
    std::string m_name;
    std::vector<TComponent *> m_components;
};
