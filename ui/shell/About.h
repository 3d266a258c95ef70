#pragma once

#include <QDialog>

class TkvnProg;

// The about box: the program's name, its and the database's version, the author and, while a
// user is logged in and the program shows its period, the processed month and year.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(TkvnProg& owner);
};
