#pragma once
// Event handler types and key codes shared by every component of the toolkit.
// Handlers are plain std::function members named like the original's events;
// the toolkit fires each one through the application's handler wrapper.

#include <QChar>
#include <Qt>
#include <functional>

namespace vcl {

class Component;

using ShiftState = Qt::KeyboardModifiers;

using NotifyEvent = std::function<void(Component* Sender)>;
// Key codes are Qt's (see the VK_ names below); setting Key to 0 consumes it.
using KeyEvent = std::function<void(Component* Sender, int& Key, ShiftState Shift)>;
// The typed character; setting Key to 0 consumes it, another character replaces it.
using KeyPressEvent = std::function<void(Component* Sender, QChar& Key)>;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using CloseEvent = std::function<void(Component* Sender, TCloseAction& Action)>;
using CloseQueryEvent = std::function<void(Component* Sender, bool& CanClose)>;

// Virtual key names used by the windows, mapped to Qt's key codes. The keypad
// Enter arrives as VK_RETURN, as on the original platform.
constexpr int VK_RETURN = Qt::Key_Return;
constexpr int VK_ESCAPE = Qt::Key_Escape;
constexpr int VK_TAB = Qt::Key_Tab;
constexpr int VK_BACK = Qt::Key_Backspace;
constexpr int VK_INSERT = Qt::Key_Insert;
constexpr int VK_DELETE = Qt::Key_Delete;
constexpr int VK_HOME = Qt::Key_Home;
constexpr int VK_END = Qt::Key_End;
constexpr int VK_PRIOR = Qt::Key_PageUp;
constexpr int VK_NEXT = Qt::Key_PageDown;
constexpr int VK_LEFT = Qt::Key_Left;
constexpr int VK_RIGHT = Qt::Key_Right;
constexpr int VK_UP = Qt::Key_Up;
constexpr int VK_DOWN = Qt::Key_Down;
constexpr int VK_F1 = Qt::Key_F1;
constexpr int VK_F2 = Qt::Key_F2;
constexpr int VK_F3 = Qt::Key_F3;
constexpr int VK_F4 = Qt::Key_F4;
constexpr int VK_F5 = Qt::Key_F5;
constexpr int VK_F6 = Qt::Key_F6;
constexpr int VK_F7 = Qt::Key_F7;
constexpr int VK_F8 = Qt::Key_F8;
constexpr int VK_F9 = Qt::Key_F9;
constexpr int VK_F10 = Qt::Key_F10;
constexpr int VK_F11 = Qt::Key_F11;
constexpr int VK_F12 = Qt::Key_F12;

// Characters of the key-press event.
constexpr char16_t CHAR_ENTER = 13;
constexpr char16_t CHAR_ESC = 27;
constexpr char16_t CHAR_BACKSPACE = 8;

// Screen and control cursors.
enum TCursor { crDefault = 0, crArrow = -2, crIBeam = -4, crHourGlass = -11, crNo = -12, crSQLWait = -17,
               crHandPoint = -21 };
Qt::CursorShape cursorShape(TCursor c);

}  // namespace vcl
