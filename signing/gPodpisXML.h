#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QByteArray>
#include <QString>

class QHBoxLayout;
class QLabel;
class QRadioButton;
class TrmkXML;

// The document signed by the last run of the signing dialog; emptied when a run starts.
extern QByteArray PodpisanyDokument;
// The kind of signature chosen last: 0 qualified, 1 with a time stamp, 2 trusted profile.
extern int RodzajPodpisu;

// "Podpis dokumentu elektronicznego": shows a document and signs it with the kind the user
// chooses, for a caller that holds no remembered certificate. Opened on the context below.
struct TKontekstPodpisuXML {
    static constexpr const char* Opis = "tytuł, plik i rodzaj podpisu dokumentu";
    QString Tytul;
    QString Plik;          // the signature is also written there (may be empty)
    bool Otoczony = false; // with the enveloped-signature transform
    // Arguments: 0 title, 1 file, 2 enveloped.
    static TKontekstPodpisuXML ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

class TdlgPodpisXML : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPodpisXML(QWidget* parent = nullptr);

    void Install() override;

    QLabel* Tytul = nullptr;
    TrmkXML* xmlDokumentu = nullptr;
    QRadioButton* rbEPUAP = nullptr;
    QRadioButton* rbZCzasem = nullptr;
    QRadioButton* rbKwalifikowany = nullptr;

protected:
    void OkExecute() override;

private:
    QByteArray FXML;
    QString FFileName;
    bool FEnveloped = false;
};

// The kinds both signing dialogs offer, in their button row after the label "Rodzaj podpisu :":
// "e-PUAP" (hidden), "Z czasem", "Kwalifikowany", each a radio button of the parent.
struct TRodzajePodpisu {
    QRadioButton* EPUAP = nullptr;
    QRadioButton* ZCzasem = nullptr;
    QRadioButton* Kwalifikowany = nullptr;
};
TRodzajePodpisu DodajRodzajePodpisu(QWidget* parent, QHBoxLayout* row);

// Runs the dialog over the document; true when it closed after a successful signature, the
// signed document then in PodpisanyDokument.
bool PodpiszDokumentElektroniczny(const QString& ATytul, const QByteArray& AXML, const QString& AFileName,
                                  bool AEnveloped);
