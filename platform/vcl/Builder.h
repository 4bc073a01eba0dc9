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
// The same binding reaches what is not a control of the window:
//
//     b.inherited(B_Novo).onClick(&TF_X::B_NovoClick);           // a button of the base window
//     b.level(grdInvoice->Level()).onCanFocusRecord(&TF_X::InvoiceCanFocus);
//     b.column(nivel, u"colValor"_s, u"VALOR"_s, u"Valor"_s).width(90).onButtonClick(&TF_X::ValorClick);
//     b.field(Q_Container, u"NOTA_SAIDA"_s).onChange(&TF_X::NOTA_SAIDAChange);   // in AfterOpen
//     b.band(r.Detail()).beforePrint(&TF_X::DetalheBeforePrint);
//
// A handler takes the event's arguments, or none, or only the Sender
// (Component*) when the event passes none that is one: then the window's own
// button handlers serve a menu item or a cell button as they are.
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
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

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

namespace detail {

template <class E>
struct EventOf;
template <class R, class... A>
struct EventOf<std::function<R(A...)>> {
    // A callable that runs `method` on `self` with the event's arguments, or
    // with none, or with the window as the Sender.
    template <class Obj, class M>
    static auto bind(Obj* self, M method)
    {
        return [self, method](A... a) -> R {
            if constexpr (std::is_invocable_v<M, Obj*, A...>)
                return std::invoke(method, self, std::forward<A>(a)...);
            else if constexpr (std::is_invocable_v<M, Obj*>)
                return std::invoke(method, self);
            else {
                static_assert(std::is_invocable_v<M, Obj*, Component*>,
                              "the handler takes the event's arguments, none, or the Sender");
                return std::invoke(method, self, static_cast<Component*>(self));
            }
        };
    }
};

}  // namespace detail

// Binds the event member `event` (a std::function) to `method` of `form`.
template <class E, class F, class M>
void bindEvent(E& event, F* form, M method)
{
    event = detail::EventOf<E>::bind(form, method);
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
    // A radio group's stored values (one per item) and its columns.
    BuiltControl& values(const QStringList& list)
    {
        c_->SetValues(list);
        return *this;
    }
    BuiltControl& columns(int n)
    {
        c_->SetColumns(n);
        return *this;
    }
    // An edit's or memo's longest text (0: no limit).
    BuiltControl& maxLength(int n)
    {
        c_->SetMaxLength(n);
        return *this;
    }
    // A lookup combo's list: the source, the field it writes and the one it shows.
    BuiltControl& list(db::DataSource& source, const QString& keyField, const QString& listField)
    {
        c_->SetListSource(&source);
        c_->SetKeyField(keyField);
        c_->SetListField(listField);
        return *this;
    }
    // A data check box's stored values when ticked and unticked.
    BuiltControl& checkedValues(const QString& checkedValue, const QString& uncheckedValue)
    {
        c_->ValueChecked = checkedValue;
        c_->ValueUnchecked = uncheckedValue;
        return *this;
    }
    // A grid column's width and footer summary.
    BuiltControl& width(int w)
    {
        c_->SetWidth(w);
        return *this;
    }
    template <class S>
    BuiltControl& summary(S kind, const QString& format = {})
    {
        c_->SetSummary(kind, format);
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
    template <class M> BuiltControl& onExecute(M m) { return bindTo(c_->OnExecute, m); }
    template <class M> BuiltControl& onMouseDown(M m) { return bindTo(c_->OnMouseDown, m); }
    template <class M> BuiltControl& onDrawColumnCell(M m) { return bindTo(c_->OnDrawColumnCell, m); }
    // A grid column's cell button (the column becomes a button edit).
    template <class M>
    BuiltControl& onButtonClick(M m)
    {
        if constexpr (requires { c_->SetButtonEdit(); }) c_->SetButtonEdit();
        return bindTo(c_->OnButtonClick, m);
    }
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
        bindEvent(event, form_, method);
        return *this;
    }

    F* form_;
    C* c_;
};

// A level of a level grid: its events.
template <class F, class L>
class BuiltLevel {
public:
    BuiltLevel(F* form, L* level) : form_(form), l_(level) {}

    L* get() const { return l_; }
    L* operator->() const { return l_; }
    operator L*() const { return l_; }

    template <class M> BuiltLevel& onCanFocusRecord(M m) { return bindTo(l_->OnCanFocusRecord, m); }
    template <class M> BuiltLevel& onCellClick(M m) { return bindTo(l_->OnCellClick, m); }
    template <class M> BuiltLevel& onGetCellStyle(M m) { return bindTo(l_->OnGetCellStyle, m); }
    template <class M> BuiltLevel& onGetGroupText(M m) { return bindTo(l_->OnGetGroupText, m); }
    template <class M> BuiltLevel& onGetSubGroupText(M m) { return bindTo(l_->OnGetSubGroupText, m); }

private:
    template <class E, class M>
    BuiltLevel& bindTo(E& event, M method)
    {
        bindEvent(event, form_, method);
        return *this;
    }

    F* form_;
    L* l_;
};

// A column of a level grid's level: its look, its kind and its cell button.
template <class F, class K>
class BuiltLevelColumn {
public:
    BuiltLevelColumn(F* form, K* column) : form_(form), c_(column) {}

    K* get() const { return c_; }
    K* operator->() const { return c_; }
    operator K*() const { return c_; }

    BuiltLevelColumn& width(int w)
    {
        c_->SetWidth(w);
        return *this;
    }
    BuiltLevelColumn& hidden()
    {
        c_->SetVisible(false);
        return *this;
    }
    BuiltLevelColumn& readOnly()
    {
        c_->SetReadOnly(true);
        return *this;
    }
    BuiltLevelColumn& displayFormat(const QString& f)
    {
        c_->SetDisplayFormat(f);
        return *this;
    }
    template <class S>
    BuiltLevelColumn& summary(S kind, const QString& format = {})
    {
        c_->SetSummary(kind, format);
        return *this;
    }
    template <class S>
    BuiltLevelColumn& groupSummary(S kind, const QString& format = {})
    {
        c_->SetGroupSummary(kind, format);
        return *this;
    }
    template <class S>
    BuiltLevelColumn& style(const S& s)
    {
        c_->SetStyle(s);
        return *this;
    }
    BuiltLevelColumn& checkBox()
    {
        c_->SetCheckBox();
        return *this;
    }
    template <class V>
    BuiltLevelColumn& checkBox(const V& checkedValue, const V& uncheckedValue)
    {
        c_->SetCheckBox(checkedValue, uncheckedValue);
        return *this;
    }
    BuiltLevelColumn& memo()
    {
        c_->SetMemo();
        return *this;
    }
    BuiltLevelColumn& buttonEdit()
    {
        c_->SetButtonEdit();
        return *this;
    }
    template <class D>
    BuiltLevelColumn& lookup(D& list, const QString& keyField, const QString& listField)
    {
        c_->SetLookup(&list, keyField, listField);
        return *this;
    }
    template <class Fn>
    BuiltLevelColumn& with(Fn&& fn)
    {
        std::forward<Fn>(fn)(c_);
        return *this;
    }
    // A button-edit column: the button (and F3) run `m`.
    template <class M>
    BuiltLevelColumn& onButtonClick(M m)
    {
        c_->SetButtonEdit();
        bindEvent(c_->OnButtonClick, form_, m);
        return *this;
    }

private:
    F* form_;
    K* c_;
};

// A dataset's field: its display and its events. Fields are made again when a
// query opens with other columns, so a window binds them in its AfterOpen.
template <class F>
class BuiltField {
public:
    BuiltField(F* form, db::Field& field) : form_(form), f_(field) {}

    db::Field& get() const { return f_; }

    BuiltField& displayFormat(const QString& f)
    {
        f_.setDisplayFormat(f);
        return *this;
    }
    BuiltField& displayLabel(const QString& l)
    {
        f_.setDisplayLabel(l);
        return *this;
    }
    BuiltField& editMask(const QString& m)
    {
        f_.setEditMask(m);
        return *this;
    }
    BuiltField& readOnly(bool r = true)
    {
        f_.setReadOnly(r);
        return *this;
    }
    BuiltField& required(bool r = true)
    {
        f_.setRequired(r);
        return *this;
    }
    template <class M> BuiltField& onChange(M m) { return bindTo(f_.OnChange, m); }
    template <class M> BuiltField& onValidate(M m) { return bindTo(f_.OnValidate, m); }

private:
    template <class E, class M>
    BuiltField& bindTo(E& event, M method)
    {
        bindEvent(event, form_, method);
        return *this;
    }

    F* form_;
    db::Field& f_;
};

// Several fields bound alike.
template <class F>
class BuiltFields {
public:
    BuiltFields(F* form, std::vector<db::Field*> fields) : form_(form), f_(std::move(fields)) {}

    BuiltFields& displayFormat(const QString& f)
    {
        for (db::Field* x : f_) x->setDisplayFormat(f);
        return *this;
    }
    BuiltFields& readOnly(bool r = true)
    {
        for (db::Field* x : f_) x->setReadOnly(r);
        return *this;
    }
    template <class M>
    BuiltFields& onChange(M m)
    {
        for (db::Field* x : f_) bindEvent(x->OnChange, form_, m);
        return *this;
    }
    template <class M>
    BuiltFields& onValidate(M m)
    {
        for (db::Field* x : f_) bindEvent(x->OnValidate, form_, m);
        return *this;
    }

private:
    F* form_;
    std::vector<db::Field*> f_;
};

// A report, one of its bands or one of their printables: the print events.
template <class F, class R>
class BuiltPrint {
public:
    BuiltPrint(F* form, R& piece) : form_(form), r_(piece) {}

    R& get() const { return r_; }

    template <class M> BuiltPrint& beforePrint(M m) { return bindTo(r_.BeforePrint, m); }
    template <class M> BuiltPrint& afterPrint(M m) { return bindTo(r_.AfterPrint, m); }
    template <class M> BuiltPrint& onPrint(M m) { return bindTo(r_.OnPrint, m); }

private:
    template <class E, class M>
    BuiltPrint& bindTo(E& event, M method)
    {
        bindEvent(event, form_, method);
        return *this;
    }

    F* form_;
    R& r_;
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
        bindEvent(event, form_, method);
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

    // A grid column that no member holds, named `name` (empty: after its field).
    template <class G>
        requires requires(G* g) { g->AddColumn(QString(), QString(), QString()); } &&
                 (!requires(G* g) { g->AddChild(QString(), QString(), QString()); })
    BuiltControl<F, GridColumn> column(G* grid, const QString& fieldName, const QString& caption = {},
                                       const QString& name = {}) const
    {
        return {form_, grid->AddColumn(fieldName, caption, name)};
    }

    // A control the window did not make here: one its base window or frame
    // made (a tool bar button whose handler this window sets), or one made by
    // hand. It takes handlers and settings as a new one does.
    template <class C>
    BuiltControl<F, C> inherited(C* control) const
    {
        return {form_, control};
    }

    // A level of a level grid, for its events.
    template <class L>
        requires requires(L* l) { l->AddChild(QString(), QString(), QString()); }
    BuiltLevel<F, L> level(L* level) const
    {
        return {form_, level};
    }
    // A column `name` of a level showing `fieldName` under `caption`.
    template <class L>
        requires requires(L* l) { l->AddChild(QString(), QString(), QString()); }
    auto column(L* level, const QString& name, const QString& fieldName, const QString& caption = {}) const
    {
        auto* c = level->AddColumn(name, fieldName, caption);
        return BuiltLevelColumn<F, std::remove_pointer_t<decltype(c)>>{form_, c};
    }

    // A field of an open dataset.
    BuiltField<F> field(db::DataSet& dataSet, const QString& fieldName) const
    {
        return {form_, dataSet.FieldByName(fieldName)};
    }
    // Several fields of a dataset that take the same handlers and display.
    BuiltFields<F> fields(db::DataSet& dataSet, std::initializer_list<const char*> names) const
    {
        std::vector<db::Field*> list;
        for (const char* n : names) list.push_back(&dataSet.FieldByName(QString::fromLatin1(n)));
        return {form_, std::move(list)};
    }

    // A report, a band or a printable, for its print events.
    template <class R>
    BuiltPrint<F, R> print(R& piece) const
    {
        return {form_, piece};
    }
    template <class R>
    BuiltPrint<F, R> band(R& band) const
    {
        return {form_, band};
    }

    // Any other event member of anything: `event` runs `method`.
    template <class E, class M>
    void on(E& event, M method) const
    {
        bindEvent(event, form_, method);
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
