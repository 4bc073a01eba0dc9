/*
 * Builds message requests from button sets or Windows-style flags and turns each into a modal
 * result. The kButtons table ties a button bit to its result, caption and Qt role, and its order
 * also decides default lookups and the order buttons join the box. messageBoxRequest() shows
 * nothing: its request has to be passed to Execute(), which either prints the text and takes
 * headlessAnswer()'s choice or runs a modal QMessageBox.
 */
#include "vcl/Dialogs.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace vcl {

namespace {

struct ButtonInfo {
    TMsgDlgBtn button;
    int result;
    const char* caption;
    QMessageBox::ButtonRole role;
};

// In the order the original's message dialog lays them out.
const ButtonInfo kButtons[] = {
    {mbYes, mrYes, "&Sim", QMessageBox::YesRole},
    {mbNo, mrNo, "&Não", QMessageBox::NoRole},
    {mbOK, mrOk, "OK", QMessageBox::AcceptRole},
    {mbCancel, mrCancel, "Cancelar", QMessageBox::RejectRole},
    {mbAbort, mrAbort, "&Abortar", QMessageBox::RejectRole},
    {mbRetry, mrRetry, "&Repetir", QMessageBox::AcceptRole},
    {mbIgnore, mrIgnore, "&Ignorar", QMessageBox::AcceptRole},
    {mbAll, mrAll, "&Todos", QMessageBox::YesRole},
    {mbNoToAll, mrNoToAll, "N&ão para todos", QMessageBox::NoRole},
    {mbYesToAll, mrYesToAll, "Sim para t&odos", QMessageBox::YesRole},
    {mbHelp, mrNone, "&Ajuda", QMessageBox::HelpRole},
};

}  // namespace

QString messageDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return u"Aviso"_s;
    case mtError: return u"Erro"_s;
    case mtInformation: return u"Informação"_s;
    case mtConfirmation: return u"Confirmação"_s;
    case mtCustom: break;
    }
    return {};
}

int defaultResultFor(TMsgDlgButtons buttons)
{
    if (buttons & mbOK) return mrOk;
    if (buttons & mbYes) return mrYes;
    // Table order decides here: for Abort, Retry and Ignore the result is mrAbort. An empty set
    // matches no row and ends at mrOk.
    for (const ButtonInfo& b : kButtons)
        if (buttons & b.button) return b.result;
    return mrOk;
}

DialogRequest messageBoxRequest(const QString& text, const QString& caption, unsigned flags)
{
    DialogRequest r;
    r.kind = DialogKind::MessageBox;
    r.text = text;
    r.caption = caption;
    r.flags = flags;
    // The list keeps the buttons in position order, which the default-button index below needs and
    // the bit set in r.buttons cannot tell.
    std::vector<TMsgDlgBtn> order;
    // The low four bits hold one number, not separate flags, so they are compared whole:
    // MB_YESNOCANCEL is 3, which also contains the bits of 1 and 2. An unlisted number gives a
    // lone OK.
    switch (flags & 0xF) {
    case MB_OKCANCEL: order = {mbOK, mbCancel}; break;
    case MB_ABORTRETRYIGNORE: order = {mbAbort, mbRetry, mbIgnore}; break;
    case MB_YESNOCANCEL: order = {mbYes, mbNo, mbCancel}; break;
    case MB_YESNO: order = {mbYes, mbNo}; break;
    case MB_RETRYCANCEL: order = {mbRetry, mbCancel}; break;
    default: order = {mbOK}; break;
    }
    r.buttons = 0;
    for (TMsgDlgBtn b : order) r.buttons |= b;
    switch (flags & 0xF0) {
    case MB_ICONHAND: r.type = mtError; break;
    case MB_ICONQUESTION: r.type = mtConfirmation; break;
    case MB_ICONEXCLAMATION: r.type = mtWarning; break;
    case MB_ICONASTERISK: r.type = mtInformation; break;
    default: r.type = mtCustom; break;
    }
    // MB_DEFBUTTON2 is 0x100, so the shift gives index 1; with MB_YESNO that is mbNo and the
    // default result becomes mrNo. An index past the end, such as MB_DEFBUTTON3 with two buttons,
    // falls back to the first.
    const size_t def = (flags & 0xF00) >> 8;
    const TMsgDlgBtn defButton = def < order.size() ? order[def] : order.front();
    for (const ButtonInfo& b : kButtons)
        if (b.button == defButton) r.defaultResult = b.result;
    return r;
}

bool headlessRun()
{
    // An unset or non-numeric variable reads as 0, so the run then counts as interactive.
    return qEnvironmentVariableIntValue("ERP_HEADLESS") == 1;
}

int headlessAnswer(const DialogRequest& request)
{
    // The focused button matters only when neither Cancel nor No is offered: a Yes/No question
    // with Yes as default still answers mrNo.
    if (request.buttons & mbCancel) return mrCancel;
    if (request.buttons & mbNo) return mrNo;
    return request.defaultResult;
}

int QtDialogService::Execute(const DialogRequest& request)
{
    // A headless run (no one to answer): the text goes to the error stream and
    // the answer is the one that changes least (Cancel, else No, else the default).
    if (headlessRun()) {
        const QString line = request.caption.isEmpty() ? request.text : request.caption + u": "_s + request.text;
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        return headlessAnswer(request);
    }
    QMessageBox box;
    switch (request.type) {
    case mtWarning: box.setIcon(QMessageBox::Warning); break;
    case mtError: box.setIcon(QMessageBox::Critical); break;
    case mtInformation: box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case mtCustom: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    // QMessageBox reports a custom button by pointer, and exec() returns no modal result for it,
    // so each button is kept beside its result.
    std::vector<std::pair<QAbstractButton*, int>> results;
    QAbstractButton* escape = nullptr;
    for (const ButtonInfo& b : kButtons) {
        if (!(request.buttons & b.button)) continue;
        QPushButton* pb = box.addButton(QString::fromUtf8(b.caption), b.role);
        results.emplace_back(pb, b.result);
        if (b.result == request.defaultResult) box.setDefaultButton(pb);
        if (b.button == mbCancel) escape = pb;
    }
    // A lone button also answers Esc and the window's close box, so closing a plain OK message
    // returns mrOk.
    if (!escape && results.size() == 1) escape = results.front().first;
    if (escape) box.setEscapeButton(escape);
    box.exec();
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button) return result;
    return mrCancel;
}

}  // namespace vcl
