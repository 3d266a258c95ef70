#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class KvnDataSource;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class TKvnAction;
class TKvnButtonedEdit;
class TKvnClientDataSet;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TKvnRadioGroup;
class TdmDokumenty;
class TdmDokumentyMagazynowe;
class TdmHistoria;
class TdmRecepty;
class TdmRuchPrzychodni;
class TdmSMSMail;
class TdmZwolnienia;
class TdmSwiadczeniaPacjenta;
class TdmZlecenia;
class TobjPrzychodni;

// The printout window of one patient seen in a clinic or a doctor's office: the medical history
// of the visits, the procedures, laboratory results, orders and referrals, the information for
// the referring doctor, the physiotherapy referral, the dental chart and the drugs given. Every
// report reads the patient, stay, unit and visit of the clinic object; the window writes nothing
// but a printout stored among the patient's documents and the entries of a printout sent by
// e-mail.
class TprnHistoriaChoroby : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnHistoriaChoroby(QWidget* parent = nullptr);
    ~TprnHistoriaChoroby() override;

    void Install() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    bool SqlAllowed(int) override { return true; }
    void KvnTestForm() override;
    void GetReportValue(const QString& name, QVariant& value) override;
    void AfterSaveToDocuments() override;
    void BeforeMail() override;
    void SendMail(const QString& fileName) override;

    TobjPrzychodni* objPrzychodni() const { return FobjPrzychodni; }
    TdmRuchPrzychodni* dmRuchPrzychodni() const { return m_ruch.get(); }
    TdmSMSMail* dmSMSMail() const { return m_smsMail.get(); }
    // The examination module: the visit's examination entry the memo fields read.
    TdmHistoria* dmBadanie() const { return m_badanie.get(); }
    TKvnOpenDataObject& WarunkiZlecen() { return FWarunkiZlecen; }
    TKvnOpenDataObject& WarunkiWizyty() { return FWarunkiWizyty; }
    TKvnOpenDataObject& WarunkiProcedur() { return FWarunkiProcedur; }
    // E-mail can be sent: the server and the sender's address are set.
    bool MailDostepny() const { return FMailDostepny; }
    // The subject and the body of the last printout sent.
    const QString& TematMaila() const { return FTematMaila; }
    const QString& TrescMaila() const { return FTrescMaila; }

    // A plain mailbox: one address with no display name, no list and nothing a mail header
    // could be broken with.

    // History page.
    QWidget* tsHistoria = nullptr;
    TKvnRadioGroup* ZakresHistorii = nullptr;
    QLabel* LHistoriaOd = nullptr;
    QLabel* LHistoriaDo = nullptr;
    QLabel* LZakladHistorii = nullptr;
    TKvnButtonedEdit* ZakladHistorii = nullptr;
    QDateEdit* HistoriaOd = nullptr;
    QDateEdit* HistoriaDo = nullptr;
    QCheckBox* ProceduryDolaczone = nullptr;
    TKvnAction* actWidokWarunkowHistorii = nullptr;
    // Procedures page.
    QWidget* NBadania = nullptr;
    TKvnRadioGroup* RodzajProcedury = nullptr;
    QLabel* LZakladBadania = nullptr;
    TKvnButtonedEdit* ZakladBadania = nullptr;
    QLabel* LProceduraBadania = nullptr;
    TKvnButtonedEdit* ProceduraBadania = nullptr;
    QDateEdit* Prc_dt_od = nullptr;
    QDateEdit* Prc_dt_do = nullptr;
    // Orders page.
    QWidget* NZlecenia = nullptr;
    TKvnRadioGroup* RodzajZlecenia = nullptr;
    TKvnRadioGroup* WarunkiZlecenGroup = nullptr;
    TKvnButtonedEdit* ZakladZlecenia = nullptr;
    QLabel* LZlcOd = nullptr;
    QLabel* LZlcDo = nullptr;
    QDateEdit* Zlc_dt_od = nullptr;
    QDateEdit* Zlc_dt_do = nullptr;
    // Patient-data page.
    QWidget* NDanePacjenta = nullptr;
    QPlainTextEdit* mmDanePacjenta = nullptr;
    QLabel* NazwImieAdres = nullptr;

private:
    struct Opis {
        const char* kod;
        const char* szablon;
        const char* glowny;
        bool ograniczony;
        QWidget* TprnHistoriaChoroby::*strona;
        void (TprnHistoriaChoroby::*wybor)();
        void (TprnHistoriaChoroby::*uruchomienie)();
    };
    static const Opis kRaporty[];

    void BudujStrony();
    void Dodaj(const Opis& opis);
    void PodlaczZrodla();
    void UstawieniaPowiadomien();
    TKvnClientDataSet* Lokalny(const char* nazwa, const QList<std::tuple<const char*, int, int>>& pola);
    void WybierzZaklad(TKvnButtonedEdit* edycja);

    // Selection steps.
    void S1();
    void S2();
    void S3();
    void S4();
    // Run steps.
    void R1();
    void R2();
    void R3();
    void R4();
    void R5();
    void R6();
    void R7();
    void R8();
    void BrakPacjenta() const;
    void BiezacaWizyta();
    void WypelnijWarunkiZlecen();
    void WypelnijWarunkiProcedur();

    // The per-visit assembly and its steps.
    void ZmianaWizyty();
    // The current visit's parts (examination, diagnoses, prescriptions, procedures, documents).
    void CzesciWizyty(int id);
    void Badanie(int pacjent, int pobyt, int zaklad, int wizyta, int badanie);
    void TeczkiWizyty(int pacjent, int idNfz, int zaklad);
    void TeczkiBiezacejWizyty();
    void Rozpoznania();
    void Zalecenia();
    // One order of the patient as the instructions of its visits print it.
    struct ZlecenieWizyt {
        int pobyt = 0;
        // The office that carries it out and the one that ordered it.
        std::pair<int, int> zaklady;
        // None for an order of no visit, which belongs to every visit of its stay in its office.
        std::optional<int> wizyta;
        QString kontynuacja;
        QStringList linie;
    };
    std::vector<ZlecenieWizyt> ZleceniaDoZalecen(TKvnOpenDataObject& w);
    // The pictures of the visit's folders and of its examination entry; none for a negative key.
    void Zalaczniki(int badanie);
    // Whether the template of this run names the report dataset; every one while none is known.
    bool Drukuje(const QString& zrodlo) const;
    void Pomiary(int pobyt, int zaklad, int wizyta);
    void ZmianaZlecenia();
    void SkladnikiLaboratorium();
    void ZmianaFarmakoterapii();

    int Wartosc(const char* nazwa) const;
    QString DataTekst(const QDate& data) const;

    TobjPrzychodni* FobjPrzychodni = nullptr;
    int FKluczZlecenia = 0;
    // The visit the assembly last handled (its ID_NFZ); -1 for none.
    int FOstatniaWizyta = -1;
    // The instruction lines of each visit assembled in this run, by the visit's ID_NFZ: the
    // report steps back to a visit for its group footer and forward again, and the visit's
    // orders would be opened anew each time.
    std::map<int, QStringList> m_zaleceniaWizyt;
    // The orders the instructions of this run's visits are sorted out of, read at its first visit.
    std::optional<std::vector<ZlecenieWizyt>> m_zleceniaPacjenta;
    int FOstatnieZlecenie = -1;
    int FBadanie = 0;
    // The text of the template this run prints.
    QString m_szablon;
    bool FMailDostepny = false;
    QString FTematMaila;
    QString FTrescMaila;

    TKvnOpenDataObject FWarunkiWizyty;
    TKvnOpenDataObject FWarunkiProcedur;
    TKvnOpenDataObject FWarunkiLaboratorium;
    TKvnOpenDataObject FWarunkiZlecen;
    TKvnOpenDataObject FWarunkiDokumentow;
    TKvnOpenDataObject FWarunkiHistorii;

    std::unique_ptr<TdmRuchPrzychodni> m_ruch;
    std::unique_ptr<TdmHistoria> m_badanie;
    std::unique_ptr<TdmHistoria> m_procedury;
    std::unique_ptr<TdmHistoria> m_leki;
    std::unique_ptr<TdmRecepty> m_recepty;
    std::unique_ptr<TdmZlecenia> m_zlecenia;
    std::unique_ptr<TdmSwiadczeniaPacjenta> m_swiadczenia;
    std::unique_ptr<TdmDokumenty> m_dokumenty;
    std::unique_ptr<TdmSMSMail> m_smsMail;
    std::unique_ptr<TdmDokumentyMagazynowe> m_magazyn;

    TKvnClientDataSet* m_skladnikiDruk = nullptr;
    TKvnClientDataSet* m_rozpoznania = nullptr;
    TKvnClientDataSet* m_zalecenia = nullptr;
    TKvnClientDataSet* m_zalaczniki = nullptr;
    TKvnClientDataSet* m_pomiary = nullptr;
    std::unique_ptr<TdmZwolnienia> m_zwolnienia;

    using Memo = TMemoWydruku;
    Memo m_pacjentMemo;
    Memo m_badanieMemo;
    Memo m_proceduraMemo;

    KvnDataSource* m_srcRuch = nullptr;
    KvnDataSource* m_srcZlecenia = nullptr;
    KvnDataSource* m_srcProcedury = nullptr;
    KvnDataSource* m_srcFarmakoterapii = nullptr;
};
