#pragma once

#include "helpers/nfztests/gZmianyDlaNFZ.h"
#include "ui/dialogs/KvnDialogs.h"

class QCheckBox;
class QLabel;

// The kind of the data the question is about: "W" sent, anything else settled.
struct TKontekstZmianDlaNFZ {
    static constexpr const char* Opis = "rodzaj danych NFZ";
    QString Rodzaj;
};

// "Potwierdzenie zmiany danych": asked before data sent to or settled with NFZ are changed,
// opened on the context above.
class TdlgZmianyDlaNFZ : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgZmianyDlaNFZ(QWidget* parent = nullptr);

    QLabel* Naglowek() const { return m_naglowek; }
    QLabel* Pytanie() const { return m_pytanie; }
    QLabel* Uwaga() const { return m_uwaga; }
    QCheckBox* NieDotyczyNFZ() const { return m_nieDotyczyNFZ; }

    void Install() override;

protected:
    // "Tak": the state of the check box is what the caller reads afterwards.
    void OkExecute() override;

private:
    QLabel* m_naglowek = nullptr;
    QLabel* m_pytanie = nullptr;
    QLabel* m_uwaga = nullptr;
    QCheckBox* m_nieDotyczyNFZ = nullptr;
};

// Asks through the dialog; the answer of the window installed for the guard.
TOdpowiedzZmianDlaNFZ PokazOknoZmianDlaNFZ(const QString& kind);

// Called by a program at start-up: from then on the guard asks through the dialog.
void UstawOknoZmianDlaNFZ();
