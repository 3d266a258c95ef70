#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "pharmacy/KontekstyApteczki.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

class QComboBox;
class QDate;
class QFormLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class TobjFinanse;
class TobjMagazynu;
class TskFirmy;
class TskZaklady;

// What the store's listings (products, stock and turnover, documents) have alike: a store object
// of their own made on the context's financial context, one set of list conditions, the product
// groups of the store's material type, the look-ups of firms and units, and a click on a listing
// handing its tag to KlikniecieWRaporcie.
class TprnZestawieniaMagazynuTemplate : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnZestawieniaMagazynuTemplate(QWidget* parent = nullptr);
    ~TprnZestawieniaMagazynuTemplate() override;

    bool SqlAllowed(int) override { return true; }
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    // The condition texts printed on the reports.
    virtual void UstawWarunkiRaportu() = 0;
    // The built-in layout of a report type.
    virtual QString WzorzecRaportu(const QString& AKod) const = 0;
    // What a click on a cell of a listing does with its tag.
    virtual void KlikniecieWRaporcie(const QString& ATag) = 0;

    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    TKvnOpenDataObject& Warunki() { return FWarunki; }
    int Magazyn() const { return FMagazyn; }

protected:
    // Report-specific conditions a descendant adds before the lists open.
    virtual void UstawWarunkiWykazu() {}
    // The name of the financial context's unit.
    QString NazwaJednostkiKontekstu() const;
    // Makes the store object over the context's financial context; without that context the
    // window cannot work and says so with ABrakKontekstu.
    void UtworzMagazyn(const QString& ABrakKontekstu);
    // The empty choice and the product groups of the store's material type.
    void WypelnijGrupy(QComboBox* AGrupa) const;
    // A report over AGlowny on its conditions page, its list conditions saved as ATypSql; a
    // clickable one hands the clicked tag to KlikniecieWRaporcie.
    TKvnReport* DodajRaportMagazynu(const QString& AKod, const QString& AWzorzec, const QString& AGlowny,
                                    QWidget* AStrona, bool ASqlWidoczny, const QString& ATypSql,
                                    const std::function<void()>& APrzed, bool AKlikalny);
    // The ward pharmacy grants its listings by the store's unit kind: the window's rights are
    // read from its unit unless a caller names them.
    void NadajPrawaApteczki();
    // Shows the stay types where the store keeps stock by stay type, and offers them (the
    // choice before kept where AZachowajWybor); elsewhere there is none to choose.
    void WypelnijTypyWizyty(QLabel* AEtykieta, QComboBox* ATypWizyty, bool AZachowajWybor) const;

    // The key=name lines of a dictionary text added as choices (the key as the item's data).
    static void DodajLinie(QComboBox* ACombo, const QString& ATekst);
    static QString DataWyswietlana(const QDate& AData);
    // The caption of the form's last row, so that a hidden condition hides its caption with it.
    static QLabel* OstatniaEtykieta(QFormLayout* AForm);
    // Shows or hides the widgets given (those not made are passed over).
    static void Pokaz(std::initializer_list<QWidget*> AOkna, bool AWidoczne);
    using TUstawWybor = std::function<void(int, const QString&)>;
    // Wires a choice row: its choice button runs AWybierz, an error reported, and its clear button
    // hands AUstaw no key.
    void PolaczWybor(QToolButton* AWybor, QToolButton* ACzysc, const std::function<void()>& AWybierz,
                     const TUstawWybor& AUstaw);
    // The same row choosing a firm, or a unit, by name.
    void PolaczWyborFirmy(QToolButton* AWybor, QToolButton* ACzysc, const TUstawWybor& AUstaw);
    void PolaczWyborZakladu(QToolButton* AWybor, QToolButton* ACzysc, const TUstawWybor& AUstaw);
    // A picked key and its text shown in its field (none for 0), and the conditions shown anew.
    void UstawWybor(int& AKlucz, QLineEdit* APole, int AWartosc, const QString& ATekst);

    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    TKvnOpenDataObject FWarunki;
    int FMagazyn = 0;
    QPointer<TskFirmy> FskFirmy;
    QPointer<TskZaklady> FskZaklady;

private:
    bool FPrawaApteczki = false;
};
