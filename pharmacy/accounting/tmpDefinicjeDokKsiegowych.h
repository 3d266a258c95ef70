#pragma once

#include "pharmacy/KontekstyApteczki.h"
#include "pharmacy/accounting/pDrukDefinicjiKsiegowych.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TKvnAction;
class TKvnDBAction;
class TKvnDBComboBox;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnRegisterActions;
class TPlanKont;
class TRoczneDaneFinansowe;
class TdmDefinicjeDokKsiegowych;
class TdmDokumentyKsiegowe;

class TobjFinanse;

// The editor of the register definitions of one year: the year choice, the reservation of the
// year's chart (shared) and register (exclusive) that makes the year writable, the definition and
// its posting lines. Read-only for a past year, a year without a chart or a register held by
// another workstation.
class TfrmDefinicjeDokKsiegowychTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmDefinicjeDokKsiegowychTemplate(QWidget* parent = nullptr);
    ~TfrmDefinicjeDokKsiegowychTemplate() override;

    void Install() override;
    void CloseTest() override;
    void FormCleanup() override;
    void KvnTestForm() override;

    virtual void PierwszaInstalacja() {}
    virtual bool OdswiezRezerwacje();
    virtual void ZmianaRoku();
    virtual void WyczyscDane();

    bool RezerwacjaZasobow(int ARok);
    void ZwolnienieZasobow();
    void OpisStatusu();

    int Rok() const { return m_rok; }
    void SetRok(int value);
    const QString& TypDefinicji() const { return m_typDefinicji; }
    void SetTypDefinicji(const QString& value);
    int Podmiot() const { return m_podmiot; }
    bool TylkoDoOdczytu() const { return m_tylkoDoOdczytu; }
    bool JestPlanKont() const { return m_jestPlanKont; }
    TobjFinanse* objFinanse() const { return m_objFinanse; }
    TdmDefinicjeDokKsiegowych* dmDefinicje() const { return m_definicje.get(); }
    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return m_dokumenty.get(); }
    // The names held for the year, empty when none.
    QStringList ZarezerwowaneZasoby() const;

    QString TypZasobu;
    // The register resource of the year; descendants make it.
    QString NazwaZasobu;

    QComboBox* ORok = nullptr;
    QWidget* pnlDefinicji = nullptr;
    TKvnDBGrid* grdPozycji = nullptr;
    TKvnDBEdit* Ident = nullptr;
    TKvnDBComboBox* Kwota = nullptr;
    QCheckBox* Znak = nullptr;
    TKvnDBEdit* Procent = nullptr;
    TKvnDBComboBox* Strona = nullptr;
    TKvnDBComboBox* TypDotyczy = nullptr;
    TKvnDBEdit* Szablon = nullptr;
    TKvnDBEdit* Konto = nullptr;
    // The line's account: chosen from the year's chart or cleared.
    QToolButton* btnKonto = nullptr;
    QToolButton* btnBezKonta = nullptr;
    // The line's analytic object of its kind, when the line has no account.
    TKvnDBEdit* OpisDotyczy = nullptr;
    QToolButton* btnDotyczy = nullptr;
    QToolButton* btnBezDotyczy = nullptr;
    TKvnDBComboBox* Operacja = nullptr;
    TKvnDBComboBox* Ewidencja = nullptr;
    QWidget* pnlEdytora = nullptr;
    QLabel* StatusPanel = nullptr;

    TKvnAction* actDNowa = nullptr;
    TKvnDBAction* actDZapisz = nullptr;
    TKvnAction* actDAnuluj = nullptr;
    TKvnDBAction* actDUsun = nullptr;
    TKvnAction* actPNowa = nullptr;
    TKvnDBAction* actPZapisz = nullptr;
    TKvnAction* actPAnuluj = nullptr;
    TKvnDBAction* actPUsun = nullptr;
    TKvnAction* actOdswiez = nullptr;
    TKvnAction* actDrukuj = nullptr;

    // The open printout of the current definition, nullptr when none.
    TprnDrukDefinicjiKsiegowych* prnDruk() const { return m_druk.data(); }

protected:
    // The amount dictionary of the line editor, its first entry the initial value.
    void PrzeladujSlownikKwoty();
    // Labels of the line editor by name, for descendants that hide some.
    QWidget* Etykieta(const QString& nazwa) const;

    QWidget* pnlGora = nullptr;

private:
    void BudujOkno();
    void BudujAkcje();
    void ZnakZmieniony(bool zaznaczony);
    void Drukuj();

public:
    // The account choice over the year's chart; a confirmed account replaces the line's account
    // and its analytic.
    void WybierzKonto();
    void WyczyscKonto();
    // The look-up of the line's analytic kind; a chosen key becomes the line's object.
    void WybierzDotyczy();
    void WyczyscDotyczy();

private:
    TobjFinanse* m_objFinanse = nullptr;
    std::unique_ptr<TobjFinanse> m_wlasnyObjFinanse;
    std::unique_ptr<TdmDokumentyKsiegowe> m_dokumenty;
    std::unique_ptr<TdmDefinicjeDokKsiegowych> m_definicje;
    std::unique_ptr<TKvnRegisterActions> m_komendyDefinicji;
    std::unique_ptr<TKvnRegisterActions> m_komendyPozycji;
    TRoczneDaneFinansowe* m_dane = nullptr;
    QString m_typDefinicji;
    int m_rok = 0;
    int m_podmiot = 0;
    bool m_tylkoDoOdczytu = true;
    bool m_jestPlanKont = false;
    int m_rokZasobow = 0;
    QString m_zasobPlanKont;
    QString m_zasobRejestru;
    QHash<QString, QWidget*> m_etykiety;
    QPointer<TprnDrukDefinicjiKsiegowych> m_druk;
};
