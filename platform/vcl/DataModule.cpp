#include "vcl/DataModule.h"

namespace vcl {

DataModule::DataModule(Component* owner, const QString& name) : Component(owner, name) {}

void DataModule::AfterConstruction()
{
    if (created_) return;
    created_ = true;
    fire(OnCreate, Origin::EventLoop);
}

void DataModule::BeforeDestruction()
{
    if (destroyRun_) return;
    destroyRun_ = true;
    fire(OnDestroy, Origin::EventLoop);
}

}  // namespace vcl
