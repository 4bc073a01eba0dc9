#pragma once
// Message boxes: the constants the windows use, and the dialog service every
// message goes through (Qt message boxes in production, a scripted responder
// in tests; see Testing.h).

#include <QString>

namespace vcl {

// Modal results, numbered as the original platform numbers them.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrOK = mrOk;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 8;
constexpr int mrNoToAll = 9;
constexpr int mrYesToAll = 10;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// A set of buttons: combine with |.
using TMsgDlgButtons = unsigned;
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// Application.MessageBox flags and results, as the Windows API numbers them.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONERROR = MB_ICONHAND;
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum class DialogKind { MessageDlg, ShowMessage, MessageBox, Exception };

// One message as shown: the responder in tests records these.
struct DialogRequest {
    DialogKind kind = DialogKind::MessageDlg;
    QString text;
    QString caption;
    TMsgDlgType type = mtCustom;        // the icon
    TMsgDlgButtons buttons = mbOK;
    int defaultResult = mrOk;           // the result of the focused button
    unsigned flags = 0;                 // the MB_ flags of a MessageBox call
    int helpContext = 0;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows the message and returns the modal result of the button pressed
    // (mrCancel when the box is closed without one).
    virtual int Execute(const DialogRequest& request) = 0;
};

// A run with nobody at the screen (ERP_HEADLESS=1, set by the stand-in host's
// headless commands): messages go to the error stream, modal windows are refused.
bool headlessRun();
// The answer a headless run gives: Cancel, else No, else the default button.
int headlessAnswer(const DialogRequest& request);

// Production: a QMessageBox with Portuguese button texts (headless: the text
// goes to the error stream and headlessAnswer answers).
class QtDialogService : public DialogService {
public:
    int Execute(const DialogRequest& request) override;
};

// The caption the original platform gives each kind of message.
QString messageDlgCaption(TMsgDlgType type);
// The button the original's message dialog focuses: OK, else Yes, else the first.
int defaultResultFor(TMsgDlgButtons buttons);
// A MessageBox's flags as a request (buttons, icon, default button).
DialogRequest messageBoxRequest(const QString& text, const QString& caption, unsigned flags);

}  // namespace vcl
