#pragma once
// Building a window from its members.
//
// A control is added in one line from the member that holds it: the member's
// own name becomes the component name (VCL_M spells it once, so the two cannot
// drift), the window owns the control, and its parent, caption, hint, data
// field, state and handlers follow on the same line. Handlers are the
// window's member functions, bound by pointer:
//
//     FormBuilder b(this);
//     b.add(VCL_M(B_OK), ToolBar2).caption(u"&OK"_s).onClick(&TF_X::B_OKClick);
//     b.item(VCL_M(Sair1), PopupMenu1, u"&Sair"_s, ShortCut(VK_F4, Qt::AltModifier))
//         .onClick(&TF_X::Sair1Click);
//     b.query(VCL_M(MainTable)).sql({...}).cachedUpdates().updateObject(VCL_M(UPD_MainTable))
//         .insertSql({...}).modifySql({...}).deleteSql({...}).source(VCL_M(DS_MainTable))
//         .afterOpen(&TF_X::MainTableAfterOpen);
//     b.form().onCreate(&TF_X::FormCreate).onShow(&TF_X::FormShow);
//
// Handlers go last in a line: a setter before them (checked(), items()) then
// runs none of them while the window is being built.
//
// Constructors: a control class taking (parent, name, caption, owner) gets an
// empty caption and then .caption(); the others get (parent, name, extra...,
// owner), where extra are add()'s further arguments (a grid's kind, a bevel's
// shape, a numeric edit's decimals).

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "vcl/Component.h"
#include "vcl/Control.h"
#include "vcl/Menus.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QString>
#include <QStringList>
#include <concepts>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace vcl {

class DBGrid;
class GridColumn;
class Form;

// A member that holds a pointer to its component, with the member's name.
template <class T>
struct Slot {
    T*& ptr;
    QString name;
};
// A member that is the component itself (datasets, data sources, update objects).
template <class T>
struct Value {
    T& ref;
    QString name;
};

template <class T>
Slot<T> member(T*& ptr, QString name)
{
    return {ptr, std::move(name)};
}
template <class T>
Value<T> member(T& ref, QString name)
{
    return {ref, std::move(name)};
}

// The member `m` with its own name.
#define VCL_M(m) ::vcl::member(m, QStringLiteral(#m))

// A handler that calls `method` on `object` with whatever the event passes.
template <class Obj, class Base, class R, class... A>
    requires std::is_base_of_v<Base, Obj>
auto handler(Obj* object, R (Base::*method)(A...))
{
    Base* self = object;
    return [self, method](A... a) -> R { return (self->*method)(std::forward<A>(a)...); };
}

template <class F, class C>
class BuiltControl {
public:
    BuiltControl(F* form, C* control) : form_(form), c_(control) {}

    C* get() const { return c_; }
    C* operator->() const { return c_; }
    operator C*() const { return c_; }

    BuiltControl& caption(const QString& text)
    {
        c_->SetCaption(text);
        return *this;
    }
    BuiltControl& hint(const QString& text)
    {
        c_->SetHint(text);
        return *this;
    }
    BuiltControl& shortcut(TShortCut keys)
    {
        c_->SetShortCut(keys);
        return *this;
    }
    // A data-aware control's source and field.
    BuiltControl& field(db::DataSource& source, const QString& fieldName)
    {
        c_->SetDataSource(&source);
        c_->SetDataField(fieldName);
        return *this;
    }
    BuiltControl& source(db::DataSource& source)
    {
        c_->SetDataSource(&source);
        return *this;
    }
    BuiltControl& items(const QStringList& list)
    {
        c_->SetItems(list);
        return *this;
    }
    template <class S>
    BuiltControl& style(S s)
    {
        c_->SetStyle(s);
        return *this;
    }
    BuiltControl& hidden()
    {
        c_->SetVisible(false);
        return *this;
    }
    BuiltControl& disabled()
    {
        c_->SetEnabled(false);
        return *this;
    }
    BuiltControl& checked()
    {
        c_->SetChecked(true);
        return *this;
    }
    BuiltControl& readOnly()
    {
        c_->SetReadOnly(true);
        return *this;
    }
    // Puts the control's widget into a box layout of its parent.
    BuiltControl& in(QBoxLayout* layout, int stretch = 0)
    {
        layout->addWidget(c_, stretch);
        return *this;
    }
    // Puts the control's widget into a cell of a grid layout of its parent.
    BuiltControl& at(QGridLayout* layout, int row, int column, int rowSpan = 1, int columnSpan = 1)
    {
        layout->addWidget(c_, row, column, rowSpan, columnSpan);
        return *this;
    }
    // Anything else the control needs, in the same line (`fn` takes the control's pointer).
    template <class Fn>
    BuiltControl& with(Fn&& fn)
    {
        std::forward<Fn>(fn)(c_);
        return *this;
    }

    // Binds any event member of the control to a method of the window.
    template <class E, class Owner, class M>
    BuiltControl& on(E Owner::*event, M method)
    {
        static_cast<Owner&>(*c_).*event = handler(form_, method);
        return *this;
    }
    template <class M> BuiltControl& onClick(M m) { return bindTo(c_->OnClick, m); }
    template <class M> BuiltControl& onDblClick(M m) { return bindTo(c_->OnDblClick, m); }
    template <class M> BuiltControl& onEnter(M m) { return bindTo(c_->OnEnter, m); }
    template <class M> BuiltControl& onExit(M m) { return bindTo(c_->OnExit, m); }
    template <class M> BuiltControl& onChange(M m) { return bindTo(c_->OnChange, m); }
    template <class M> BuiltControl& onKeyDown(M m) { return bindTo(c_->OnKeyDown, m); }
    template <class M> BuiltControl& onKeyPress(M m) { return bindTo(c_->OnKeyPress, m); }
    template <class M> BuiltControl& onTitleClick(M m) { return bindTo(c_->OnTitleClick, m); }
    template <class M> BuiltControl& onCellClick(M m) { return bindTo(c_->OnCellClick, m); }
    template <class M> BuiltControl& onShow(M m) { return bindTo(c_->OnShow, m); }
    template <class M> BuiltControl& onPopup(M m) { return bindTo(c_->OnPopup, m); }
    template <class M> BuiltControl& onTimer(M m) { return bindTo(c_->OnTimer, m); }
    // The window's own events (on form()).
    template <class M> BuiltControl& onCreate(M m) { return bindTo(c_->OnCreate, m); }
    template <class M> BuiltControl& onActivate(M m) { return bindTo(c_->OnActivate, m); }
    template <class M> BuiltControl& onDestroy(M m) { return bindTo(c_->OnDestroy, m); }
    template <class M> BuiltControl& onClose(M m) { return bindTo(c_->OnClose, m); }
    template <class M> BuiltControl& onCloseQuery(M m) { return bindTo(c_->OnCloseQuery, m); }

private:
    template <class E, class M>
    BuiltControl& bindTo(E& event, M method)
    {
        event = handler(form_, method);
        return *this;
    }

    F* form_;
    C* c_;
};

template <class F, class D>
class BuiltDataSet {
public:
    BuiltDataSet(F* form, D& dataSet) : form_(form), d_(dataSet) {}

    D& get() const { return d_; }

    BuiltDataSet& sql(const QStringList& lines)
    {
        d_.SQL().setLines(lines);
        return *this;
    }
    BuiltDataSet& cachedUpdates()
    {
        d_.setCachedUpdates(true);
        return *this;
    }
    // The update object that writes the dataset's records; it takes its member's name.
    BuiltDataSet& updateObject(Value<db::UpdateSQL> update)
    {
        update.ref.setName(update.name);
        d_.setUpdateObject(&update.ref);
        update_ = &update.ref;
        return *this;
    }
    BuiltDataSet& insertSql(const QStringList& lines)
    {
        update_->InsertSQL().setLines(lines);
        return *this;
    }
    BuiltDataSet& modifySql(const QStringList& lines)
    {
        update_->ModifySQL().setLines(lines);
        return *this;
    }
    BuiltDataSet& deleteSql(const QStringList& lines)
    {
        update_->DeleteSQL().setLines(lines);
        return *this;
    }
    // The data source over this dataset ("Q_Produto + DS_Produto"); it takes its member's name.
    BuiltDataSet& source(Value<db::DataSource> source)
    {
        source.ref.setName(source.name);
        source.ref.setDataSet(&d_);
        return *this;
    }
    // Master/detail: the query reopens when the master's record changes.
    BuiltDataSet& master(db::DataSource& source)
    {
        d_.setDataSource(&source);
        return *this;
    }
    template <class Fn>
    BuiltDataSet& with(Fn&& fn)
    {
        std::forward<Fn>(fn)(d_);
        return *this;
    }

    template <class M> BuiltDataSet& beforeOpen(M m) { return bindTo(d_.BeforeOpen, m); }
    template <class M> BuiltDataSet& afterOpen(M m) { return bindTo(d_.AfterOpen, m); }
    template <class M> BuiltDataSet& beforeClose(M m) { return bindTo(d_.BeforeClose, m); }
    template <class M> BuiltDataSet& afterClose(M m) { return bindTo(d_.AfterClose, m); }
    template <class M> BuiltDataSet& beforeInsert(M m) { return bindTo(d_.BeforeInsert, m); }
    template <class M> BuiltDataSet& afterInsert(M m) { return bindTo(d_.AfterInsert, m); }
    template <class M> BuiltDataSet& beforeEdit(M m) { return bindTo(d_.BeforeEdit, m); }
    template <class M> BuiltDataSet& afterEdit(M m) { return bindTo(d_.AfterEdit, m); }
    template <class M> BuiltDataSet& beforePost(M m) { return bindTo(d_.BeforePost, m); }
    template <class M> BuiltDataSet& afterPost(M m) { return bindTo(d_.AfterPost, m); }
    template <class M> BuiltDataSet& beforeCancel(M m) { return bindTo(d_.BeforeCancel, m); }
    template <class M> BuiltDataSet& afterCancel(M m) { return bindTo(d_.AfterCancel, m); }
    template <class M> BuiltDataSet& beforeDelete(M m) { return bindTo(d_.BeforeDelete, m); }
    template <class M> BuiltDataSet& afterDelete(M m) { return bindTo(d_.AfterDelete, m); }
    template <class M> BuiltDataSet& beforeScroll(M m) { return bindTo(d_.BeforeScroll, m); }
    template <class M> BuiltDataSet& afterScroll(M m) { return bindTo(d_.AfterScroll, m); }
    template <class M> BuiltDataSet& onNewRecord(M m) { return bindTo(d_.OnNewRecord, m); }
    template <class M> BuiltDataSet& onCalcFields(M m) { return bindTo(d_.OnCalcFields, m); }
    template <class M> BuiltDataSet& onFilterRecord(M m) { return bindTo(d_.OnFilterRecord, m); }

private:
    template <class E, class M>
    BuiltDataSet& bindTo(E& event, M method)
    {
        event = handler(form_, method);
        return *this;
    }

    F* form_;
    D& d_;
    db::UpdateSQL* update_ = nullptr;
};

template <class F>
class FormBuilder {
public:
    explicit FormBuilder(F* form) : form_(form) {}

    // The window itself: its caption and its own events.
    BuiltControl<F, F> form() const { return {form_, form_}; }

    // Creates the member's control on `parent`, owned by the window.
    template <class C, class P, class... Extra>
    BuiltControl<F, C> add(Slot<C> m, P* parent, Extra&&... extra) const
    {
        Component* owner = form_;
        if constexpr (sizeof...(Extra) == 0 &&
                      std::is_constructible_v<C, P*, const QString&, const QString&, Component*>)
            m.ptr = new C(parent, m.name, QString(), owner);
        else
            m.ptr = new C(parent, m.name, std::forward<Extra>(extra)..., owner);
        return {form_, m.ptr};
    }

    // A menu item of `menu` (or a sub-item of another item).
    template <class P>
    BuiltControl<F, MenuItem> item(Slot<MenuItem> m, P* menu, const QString& caption, TShortCut keys = {}) const
    {
        m.ptr = new MenuItem(menu, m.name, caption, keys);
        return {form_, m.ptr};
    }

    // A column of `grid` showing `fieldName` under `caption`.
    template <class G = DBGrid>
    BuiltControl<F, GridColumn> column(Slot<GridColumn> m, G* grid, const QString& fieldName = {},
                                       const QString& caption = {}) const
    {
        m.ptr = grid->AddColumn(fieldName, caption, m.name);
        return {form_, m.ptr};
    }

    // A dataset member: named after its member, owned by the window.
    template <class D>
    BuiltDataSet<F, D> dataset(Value<D> m) const
    {
        m.ref.setName(m.name);
        m.ref.setOwner(form_);
        return {form_, m.ref};
    }
    BuiltDataSet<F, db::Query> query(Value<db::Query> m) const { return dataset(m); }

    // A data source member over `dataSet`.
    db::DataSource& source(Value<db::DataSource> m, db::DataSet& dataSet) const
    {
        m.ref.setName(m.name);
        m.ref.setDataSet(&dataSet);
        return m.ref;
    }

private:
    F* form_;
};

}  // namespace vcl
