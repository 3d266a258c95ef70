// The start benchmark's baseline: a plain Qt Widgets program that shows what the ward program
// shows first, an empty main window and over it a login dialog of the same kind (user, password,
// database, OK and Cancel), opened from the event loop.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Oddział"));
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        QDialog dialog(&window);
        dialog.setWindowTitle(QStringLiteral("Logowanie"));
        auto* layout = new QVBoxLayout(&dialog);
        auto* form = new QFormLayout;
        auto* user = new QLineEdit(QStringLiteral("ADMINISTRATOR"), &dialog);
        auto* password = new QLineEdit(QStringLiteral("demo"), &dialog);
        password->setEchoMode(QLineEdit::Password);
        auto* database = new QComboBox(&dialog);
        database->addItem(QStringLiteral("DEMO"));
        form->addRow(QStringLiteral("Użytkownik"), user);
        form->addRow(QStringLiteral("Hasło"), password);
        form->addRow(QStringLiteral("Baza"), database);
        layout->addLayout(form);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        dialog.exec();
        QApplication::quit();
    });
    return app.exec();
}
