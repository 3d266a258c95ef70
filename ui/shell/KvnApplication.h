#pragma once

#include <QApplication>

// The programs' application: an exception that escapes an event handler is caught here, in the
// event dispatch, and given to the program-wide exception handler (KvnHandleException) instead
// of ending the process unreported.
class TKvnApplication : public QApplication {
    Q_OBJECT

public:
    TKvnApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
