#pragma once
// Component: a named object with an owner. The owner destroys the components
// it owns when it is destroyed (last created first) and finds them by name;
// the chain of owners leads to the library's application object, which
// handles the errors of every event handler.

#include "vcl/Events.h"

#include <QString>
#include <functional>
#include <vector>

class QObject;

namespace vcl {

class Application;

// Where a handler was started from: the event loop (a user action, a timer),
// where every error must be handled on the spot, or code (Click() and the
// like), where an error travels back to the handler that made the call.
enum class Origin { Code, EventLoop };

class Component {
public:
    // self: the Qt object of a Qt-based component; its objectName is the name.
    Component(Component* owner, const QString& name, QObject* self = nullptr);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    QString Name() const;
    void SetName(const QString& name);
    // The original class name; a subclass that must not be mistaken for its
    // base by name-based checks overrides it.
    virtual const char* ClassName() const { return "TComponent"; }

    Component* Owner() const { return owner_; }
    int ComponentCount() const { return int(components_.size()); }
    Component* Components(int index) const;   // in creation order
    int ComponentIndex() const;
    // An owned component by name (case-insensitive); nullptr when absent.
    Component* FindComponent(const QString& name) const;
    template <class T>
    T* Find(const QString& name) const { return dynamic_cast<T*>(FindComponent(name)); }

    int Tag = 0;

    QObject* qobject() const { return self_; }
    // The application object at the end of the owner chain (for a control
    // without owner: its window's), or nullptr.
    virtual Application* application() const;

    // Destroys the component now (forms run OnDestroy first).
    void Free();
    // Destroys the owned components, last created first.
    void DestroyComponents();

    // Runs a handler through the application's wrapper (see RunHandler).
    bool fire(const NotifyEvent& handler, Origin origin = Origin::Code);

protected:
    // Runs before an owner or Free destroys the component.
    virtual void BeforeDestruction() {}
    // Fires an event of the component's life (OnCreate, OnDestroy) once: `done` marks it fired.
    void fireOnce(bool& done, const NotifyEvent& handler);

private:
    Component* owner_ = nullptr;
    QObject* self_ = nullptr;
    QString name_;
    std::vector<Component*> components_;
};

// Runs `body` as an event handler of `sender`: rtl::EAbort is swallowed, any
// other exception goes to the application's HandleException. A handler started
// by code inside another handler lets the exception travel to that handler
// instead, as a nested call would. Returns false when the body ended by an
// exception. Nothing escapes into Qt's event loop.
bool RunHandler(Component* sender, const std::function<void()>& body, Origin origin);
// Runs `body` as part of the caller's own work: errors travel to the caller,
// and handlers it calls by code let their errors travel back to it.
void RunNested(Component* sender, const std::function<void()>& body);

}  // namespace vcl
