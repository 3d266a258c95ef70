#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>

class QCheckBox;
class QLabel;
class QScrollArea;
class TKvnAction;
class TdmDokumenty;

// "Dane dokumentu": the picture of the documents module's current stored data row (its parameter
// object), fitted to the window or at its own size, and saved unchanged to a file on request.
class TdlgGrafika : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgGrafika(QWidget* parent = nullptr);
    ~TdlgGrafika() override;

    void Install() override;

    TKvnAction* acnZapisz = nullptr;
    QCheckBox* cbDopasowanie = nullptr;
    QLabel* Obraz = nullptr;

    const QImage& Picture() const { return m_obraz; }
    // The file the picture is saved to; empty asks the user.
    QString AskFileName();

private:
    void Zapisz();
    void PokazObraz();

    QScrollArea* m_przewijanie = nullptr;
    QByteArray m_dane;
    QImage m_obraz;
};
