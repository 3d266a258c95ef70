#pragma once

#include "orders/windows/tmpZlecenia.h"
#include "p1/P1PodgladDokumentu.h"

#include <QList>
#include <functional>
#include <memory>

class QCheckBox;
class QToolButton;
class TKvnDBGrid;
class TrmkPodstawaPrzyjecia;
class TdmE_skierowania;
class TobjDaneWizyty;

// "Skierowanie na zewnątrz": an outside referral of a ward stay or a clinic visit, issued on the
// P1 platform as an e-referral and followed there (identifiers after a failed sending, status,
// cancelling), with a log of every exchange. What P1 holds is never lost: the referral and the
// log row of a sending are stored before the platform is called, and what it answers is stored
// in a transaction of its own. Argument 0 locks the referral.
class TfrmSkierowanie : public TfrmZleceniaTemplate {
    Q_OBJECT

public:
    explicit TfrmSkierowanie(QWidget* parent = nullptr);
    ~TfrmSkierowanie() override;

    void Install() override;
    void KvnTestForm() override;
    void FormCleanup() override;

    // Sends the referral as the kind ('SPC', 'DGN', 'ZBG', 'SZP').
    void Wyslij(const QString& ARodzaj);
    void PoBledzie();
    void OdczytStatusu();
    void AnulowanieWP1();
    void PokazDokument();
    // The private folder of "Pokaż dokument" (empty until a document was shown).
    QString FolderDokumentow() const;
    // "Dopisz": an NFZ service of the clinic visit picked in the look-up, saved at once, the
    // visit's listeners told.
    void DopiszSwiadczenie();
    // The stylesheet's own file name from an href: what follows its last separator, refused when it
    // names no file.
    static QString NazwaArkusza(const QString& AHref);
    // The procedure from the look-up of the executing unit's procedures, the diagnosis from the
    // ICD-10 look-up; nothing changes when none is picked.
    void WybierzProcedure();
    void WybierzRozpoznanie();

    TdmE_skierowania* dmE_skierowania() const { return m_p1.get(); }

    TKvnAction* actP1_specjalistyka = nullptr;
    TKvnAction* actP1_diagnostyka = nullptr;
    TKvnAction* actP1_zabieg = nullptr;
    TKvnAction* actP1_szpital = nullptr;
    TKvnAction* actP1_ponowneWyslanie = nullptr;
    TKvnAction* actP1_PoBledzie = nullptr;
    TKvnAction* actP1_odczytSkierowania = nullptr;
    TKvnAction* actP1_anulowanie = nullptr;
    TKvnAction* actP1_PokazDokument = nullptr;
    TKvnAction* actDopiszSwiadczenie = nullptr;

    QToolButton* btnProcedura = nullptr;
    QToolButton* btnProceduraCzysc = nullptr;
    QToolButton* btnChoroba = nullptr;
    QToolButton* btnChorobaCzysc = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;
    QCheckBox* cbWPrzegladarce = nullptr;
    QWidget* tsP1 = nullptr;
    TKvnDBGrid* gP1 = nullptr;

private:
    void BudujStrony();
    void BudujAkcjeP1();
    bool PrawaWizyty(const TobjDaneWizyty& AWizyta, QString& AZakladka, QString& ATypDotyczy) const override;
    QString Dokument(const QString& ARodzaj);
    // A log row of the operation, saved in the caller's transaction.
    void Wpis(const QString& AOperacja, const QString& AStatus, const QString& ADokument,
              bool AZKomentarzami);
    QString Weryfikacja() const;
    void ZapiszSkierowanie();
    void DoEdycji();

    std::unique_ptr<TdmE_skierowania> m_p1;
    KvnDataSource* srcMemo = nullptr;
    KvnDataSource* srcP1 = nullptr;
    QString m_dokument;
    bool FBlokada = false;
    bool m_zaakceptowane = false;
    TP1PodgladDokumentu m_podglad;
    QList<QToolButton*> m_podpowiedzi;
};
