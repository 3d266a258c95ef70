#pragma once

#include "orders/windows/tmpZlecenia.h"
#include "p1/P1PodgladDokumentu.h"
#include "platform/xml/XmlDocument.h"

#include <QMap>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TKvnDBComboBox;
class TKvnDBGrid;
class TdmE_skierowania;
class TobjDaneWizyty;
class TP1_Firma;
class TP1_LekarzPiel;
class TP1_Zlecenie;
class TP1_zaklad;
class TrmkPodstawaPrzyjecia;

// "e-Skierowanie pobrane z P1": the order of a referral taken from P1 for realisation. It shows
// what the stored referral says and the messages exchanged about it, shows the document, and
// while the referral is being realised sends the missing-documentation message, the resignation
// and the end of realisation. What P1 is told is never lost: the message's history row is
// stored, marked as being sent, before the call; P1's answer and the order's change are stored in
// a transaction of their own; an error answer removes the row.
class TfrmSkierowaniaZP1 : public TfrmZleceniaTemplate {
    Q_OBJECT

public:
    static inline const QString kWysylanie = QStringLiteral("WYSYŁANIE");

    explicit TfrmSkierowaniaZP1(QWidget* parent = nullptr);
    ~TfrmSkierowaniaZP1() override;

    void Install() override;
    void KvnTestForm() override;
    void FormCleanup() override;

    void Braki();
    void RezygnacjaZRealizacji();
    void ZakonczenieRealizacji();
    void PokazSkierowanie();

    TdmE_skierowania* dmE_skierowania() const { return m_p1.get(); }
    // The read-only field of the layout by its name ("Nazwa", "NrPrWykZaw", "Rozpoznania", ...).
    QString Pole(const QString& ANazwa) const;
    QString FolderDokumentow() const { return m_podglad.Folder(); }

    TKvnAction* actPokazSkierowanie = nullptr;
    TKvnAction* actBraki = nullptr;
    TKvnAction* actRezygnacjaZRealizacji = nullptr;
    TKvnAction* actZakonczenieRealizacji = nullptr;
    QPlainTextEdit* Komentarz = nullptr;
    QPlainTextEdit* WczesniejszeKomentarze = nullptr;
    QCheckBox* Przegladarka = nullptr;
    TKvnDBGrid* gP1 = nullptr;
    TKvnDBComboBox* OddzialNFZ = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;

private:
    enum class Komunikat { Braki, Rezygnacja, Zakonczenie };

    void BudujStrony();
    void BudujAkcje();
    bool PrawaWizyty(const TobjDaneWizyty& AWizyta, QString& AZakladka, QString& ATypDotyczy) const override;
    void WypelnijPola();
    void Wyslij(Komunikat AKomunikat);
    QString BlokKomentarza(const QString& AOpis, const QStringList& ALinie) const;

    std::unique_ptr<TdmE_skierowania> m_p1;
    std::unique_ptr<TP1_Firma> FP1_Firma;
    std::unique_ptr<TP1_zaklad> FP1_zaklad;
    std::unique_ptr<TP1_LekarzPiel> FP1_LekarzPiel;
    std::unique_ptr<TP1_Zlecenie> FP1_Zlecenie;
    QString FDokumentSkierowania;
    XmlDocument Skierowanie;
    QMap<QString, QLineEdit*> m_pola;
    KvnDataSource* srcP1 = nullptr;
    TP1PodgladDokumentu m_podglad;
};
