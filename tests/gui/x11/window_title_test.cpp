// Window titles as the window system shows them (the _NET_WM_NAME and WM_CLASS the program
// gives its windows), on an X server of the test's own: a caption must read exactly as the
// program sets it, with nothing appended.

#include <xcb/xcb.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gui/application_setup.h"
#include "gui/qt_prompts.h"
#include "gui/template_wizard.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The bytes of a property of the window's native window.
QByteArray windowProperty(QWidget& window, const char* name, xcb_atom_t type) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return "<not on X11>";
    xcb_connection_t* connection = x11->connection();
    const auto cookie = xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()),
                                         atom(connection, name), type, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply) return "<no reply>";
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

QString titleShown(QWidget& window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return "<not on X11>";
    return QString::fromUtf8(
        windowProperty(window, "_NET_WM_NAME", atom(x11->connection(), "UTF8_STRING")));
}

// Shows a message box through `show` and returns the title the window system has for it; the
// box is closed with its OK button.
template <typename Show>
QString titleOfBox(Show&& show) {
    QString shown = "<no message box>";
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = titleShown(*box);
        box->button(QMessageBox::Ok)->click();
    });
    show();
    return shown;
}

}  // namespace

class WindowTitleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        setUpApplication(*qApp);
        if (!qApp->nativeInterface<QNativeInterface::QX11Application>())
            QSKIP("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
    }

    void messageBoxCaptionsReadExactly() {
        QtPrompts prompts;
        for (const char* caption : {"Ошибка", "Сообщение", "Ошибка4", "Cообщение"}) {
            const QString shown = titleOfBox(
                [&] { prompts.message("Невозможно открыть файл!", caption, Buttons::Ok); });
            QCOMPARE(shown, QString::fromUtf8(caption));
        }
        // The platform's error box carries the application's title.
        QCOMPARE(titleOfBox([&] { prompts.showError("Недостаточно памяти"); }),
                 QStringLiteral("Velmora v1.0"));
    }

    void wizardCaptionReadsExactlyAndTheClassIsTheApplicationsTitle() {
        test::TempDir dir;
        test::ScriptedPrompts prompts;
        TForm2 wizard(TForm2::Mode::NewTemplate, prompts, InstallFolder(dir.path()));
        QCOMPARE(titleShown(wizard), QStringLiteral("Создание нового формата"));
        const QByteArray windowClass = windowProperty(wizard, "WM_CLASS", XCB_ATOM_STRING);
        QCOMPARE(windowClass.split('\0').value(1), QByteArray(kApplicationTitle));
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::WindowTitleTest)
#include "window_title_test.moc"
