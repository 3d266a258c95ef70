#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "orders/laboratory/ListaPracowni.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QPointer>
#include <QString>
#include <map>
#include <memory>

class KvnDataSource;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TKvnClientDataSet;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TKvnRadioGroup;
class TdmDokumenty;
class TdmDokumentyMagazynowe;
class TdmHistoria;
class TdmPobyty;
class TdmRecepty;
class TdmZwolnienia;
class TdmZaklady;
class TdmZlecenia;
class TobjSzpitala;

class TKvnButtonedEdit;

// The printout window of one hospital patient: the medical history of the admission room and of
// the ward, the discharge card, the drug and observation sheets, the orders and referrals, the
// laboratory results and the passes of the current stay of the hospital-stay object. Every
// report reads the patient, stay, hospital movement, ward movement and units of that object;
// the window opens only what the chosen report needs, when it runs, and writes nothing but a
// printout stored among the patient's documents.
class TprnSzpitalnaHistoriaChoroby : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnSzpitalnaHistoriaChoroby(QWidget* parent = nullptr);
    ~TprnSzpitalnaHistoriaChoroby() override;

    void Install() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    bool SqlAllowed(int) override { return true; }
    void KvnTestForm() override;
    void GetReportValue(const QString& name, QVariant& value) override;

    TobjSzpitala* objSzpitala() const { return FobjSzpitala; }
    TKvnOpenDataObject& WarunkiZlecen() { return FWarunkiZlecen; }
    TKvnOpenDataObject& WarunkiOddzialu() { return FWarunkiOddzialu; }
    TKvnClientDataSet* SkladnikiZleceniaDruk() const { return m_skladnikiDruk; }

    // Page "Dane do wydruku".
    QWidget* tsDaneDoWydruku = nullptr;
    QPlainTextEdit* mmDanePacjenta = nullptr;
    // Page "Warunki zleceń".
    QWidget* tsWarunkiZlecen = nullptr;
    TKvnRadioGroup* RodzajZlecenia = nullptr;
    TKvnRadioGroup* WarunkiZlecenGroup = nullptr;
    QLabel* LDataOd = nullptr;
    QLabel* LDataDo = nullptr;
    QDateEdit* Zlc_dt_od = nullptr;
    QDateEdit* Zlc_dt_do = nullptr;
    QLabel* LPracownieLab = nullptr;
    TListaPracowni* PracownieLab = nullptr;
    // Page "Procedury".
    QWidget* tsProcedury = nullptr;
    TKvnRadioGroup* RodzajProcedury = nullptr;
    QCheckBox* TylkoProceduryOddzialu = nullptr;
    TKvnButtonedEdit* Procedura = nullptr;

private:
    struct Opis {
        const char* kod;
        const char* glowny;
        bool ograniczony;
        QWidget* TprnSzpitalnaHistoriaChoroby::*strona;
        void (TprnSzpitalnaHistoriaChoroby::*wybor)();
        void (TprnSzpitalnaHistoriaChoroby::*uruchomienie)();
    };
    static const Opis kRaporty[];

    void BudujStrony();
    void Dodaj(const Opis& opis);
    void PodlaczZrodla();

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
    void R9();
    void R10();
    void R11();
    void R12();
    void R13();
    void R14();
    void R15();
    void R16();
    void BrakPacjenta() const;
    void BadanieWrotnii();
    void WarunkiWrotnii(const QString& stan);
    void WarunkiFarmakoterapii(TKvnOpenDataObject& o, int zaklad);

    void KrokWrotnii();
    void KrokOddzialu();
    void ZestawProcedury();
    void UstawZestaw(TKvnMemoEditObject& edytor, const QString& zestaw, int zaklad);
    void SkladnikiLaboratorium();
    void ZmianaZlecenia();
    void srcFamakoterapiiOddzialuDataChange();
    void WypelnijWarunkiZlecen();
    void WypelnijWarunkiProcedur();

    int Liczba(KvnDataSet* d, const char* pole) const;
    int ZakladWrotnii() const;
    int ZakladOddzialu() const;
    bool StanWrotnii() const;

    TobjSzpitala* FobjSzpitala = nullptr;
    int FKluczProcedury = 0;
    int FKluczZlecenia = 0;
    QString FOstatniZestawProcedury;

    TKvnOpenDataObject FWarunkiZlecen;
    TKvnOpenDataObject FWarunkiOddzialu;
    TKvnOpenDataObject FWarunkiWrotnii;
    TKvnOpenDataObject FWarunkiDokumentow;

    std::unique_ptr<TdmZaklady> m_zakladWrotnii;
    std::unique_ptr<TdmZaklady> m_zakladOddzialu;
    std::unique_ptr<TdmZlecenia> m_zlecenia1;
    std::unique_ptr<TdmZlecenia> m_zlecenia2;
    std::unique_ptr<TdmDokumenty> m_dokumenty;
    std::unique_ptr<TdmHistoria> m_historia1;
    std::unique_ptr<TdmHistoria> m_historia2;
    std::unique_ptr<TdmHistoria> m_historia3;
    std::unique_ptr<TdmHistoria> m_historia4;
    std::unique_ptr<TdmHistoria> m_historia5;
    std::unique_ptr<TdmRecepty> m_recepty;
    std::unique_ptr<TdmZwolnienia> m_zwolnienia;
    std::unique_ptr<TdmDokumentyMagazynowe> m_magazyn1;
    std::unique_ptr<TdmDokumentyMagazynowe> m_magazyn2;
    KvnDataSource* m_srcFarmakoterapii = nullptr;
    TKvnClientDataSet* m_skladnikiDruk = nullptr;
    TKvnClientDataSet* m_pusty = nullptr;

    // The memo-record datasets the window lays out by the units' sets, with their editors.
    using Memo = TMemoWydruku;
    Memo m_pacjentMemo;
    Memo m_badanieOddzialuMemo;
    Memo m_badanieIzbyMemo;
    Memo m_obserwacjeMemo;
    Memo m_pielegnacjaMemo;
    Memo m_proceduraMemo;

    KvnDataSource* m_srcZlecenia = nullptr;
    int m_ostatnieZlecenie = -1;
};
