/*
 * Keeps a tree of named components, each listed by its owner in creation order. The constructor
 * enters a component in that list and the destructor takes it out, after destroying what the
 * component itself owns. Events pass through fire, which hands the handler and its origin to
 * RunHandler.
 */
#include "vcl/Component.h"

#include "vcl/Application.h"

#include <QObject>
#include <algorithm>

namespace vcl {

Component::Component(Component* owner, const QString& name, QObject* self) : owner_(owner), self_(self)
{
    SetName(name);
    if (owner_) owner_->components_.push_back(this);
}

Component::~Component()
{
    DestroyComponents();
    if (owner_) {
        auto& v = owner_->components_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

QString Component::Name() const
{
    return self_ ? self_->objectName() : name_;
}

void Component::SetName(const QString& name)
{
    // The name is held in one place: the Qt object's objectName if there is one, otherwise name_.
    if (self_)
        self_->setObjectName(name);
    else
        name_ = name;
}

Component* Component::Components(int index) const
{
    return components_.at(size_t(index));
}

int Component::ComponentIndex() const
{
    if (!owner_) return -1;
    const auto& v = owner_->components_;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : int(it - v.begin());
}

Component* Component::FindComponent(const QString& name) const
{
    if (name.isEmpty()) return nullptr;
    for (Component* c : components_)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

Application* Component::application() const
{
    return owner_ ? owner_->application() : nullptr;
}

void Component::Free()
{
    // Called before delete because a virtual call from the base destructor would no longer reach a
    // subclass's override.
    BeforeDestruction();
    delete this;
}

void Component::DestroyComponents()
{
    // Deleting one component may delete others it holds as Qt children; those
    // take themselves off this list, so take the last one afresh each time.
    while (!components_.empty()) {
        Component* c = components_.back();
        components_.pop_back();
        // Already off the list, c needs no owner: its destructor then skips the search and erase.
        c->owner_ = nullptr;
        c->BeforeDestruction();
        delete c;
    }
}

bool Component::fire(const NotifyEvent& handler, Origin origin)
{
    if (!handler) return true;
    // A copy: the handler may replace itself while it runs.
    const NotifyEvent h = handler;
    return RunHandler(this, [&] { h(this); }, origin);
}

void Component::fireOnce(bool& done, const NotifyEvent& handler)
{
    if (done) return;
    // Set before the handler runs, so a handler that leads back here doesn't fire the event twice.
    done = true;
    fire(handler, Origin::EventLoop);
}

}  // namespace vcl
