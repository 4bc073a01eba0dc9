/*
 * Fires the module's creation and destruction events through fireOnce, giving each event its own
 * flag.
 */
#include "vcl/DataModule.h"

namespace vcl {

DataModule::DataModule(Component* owner, const QString& name) : Component(owner, name) {}

void DataModule::AfterConstruction()
{
    fireOnce(created_, OnCreate);
}

void DataModule::BeforeDestruction()
{
    fireOnce(destroyRun_, OnDestroy);
}

}  // namespace vcl
