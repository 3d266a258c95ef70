#pragma once

#include "ui/forms/tmpKvnListForm.h"

#include <QDate>
#include <memory>

class KvnDataSource;
class QLabel;
class QLineEdit;
class QToolButton;
class TKvnAction;
class TKvnComboBox;
class TKvnDate;
class TKvnOpenDataObject;
class TKvnRadioGroup;
class TdmZlecenia;
class TobjDaneWizyty;

// "Lista oczekujących": orders listed by planned date, state, unit, doctor, patient, kind of list
// and category, with the date change, the removal, the procedure change and the central
// waiting-list dialog on the current row. A date is never changed in place: the entry is closed
// as moved (STAN 'T') and a copy with the new date replaces it. Opened on the context below.
struct TKontekstListyOczekujacych {
    static constexpr const char* Opis = "rodzaj listy oczekujących i dane wizyty";
    // 'S' the admission room's hospital list, anything else the clinic lists.
    QString Typ;
    TobjDaneWizyty* Wizyta = nullptr;
    // Argument 0 the kind of list (a letter or a text of one letter); the parameter object the
    // visit context.
    static TKontekstListyOczekujacych ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

class TlstOczekujacyTemplate : public TkvnListForm {
    Q_OBJECT

public:
    explicit TlstOczekujacyTemplate(QWidget* parent = nullptr);
    ~TlstOczekujacyTemplate() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    // The writes of the actions, each in one transaction; a failure leaves the entry as it was.
    void ZmianaTerminu(const QDate& ANowaData, const QString& AKod, const QString& AOpis, int AProcedura = 0);
    void Rezygnacja(const QString& AKod, const QString& AKodInny, const QString& AOpis);

    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }
    TKvnOpenDataObject* objZlecen() const { return FobjZlecen.get(); }
    const QString& Typ() const { return FTyp; }

    TKvnDate* OdDnia = nullptr;
    TKvnDate* DoDnia = nullptr;
    TKvnComboBox* StanZlecenia = nullptr;
    TKvnComboBox* KolejkiNFZ = nullptr;
    TKvnComboBox* KategoriaKolejki = nullptr;
    QLineEdit *Jednostka = nullptr, *Osoba = nullptr, *Pacjent = nullptr;
    QLabel* lblPacjent = nullptr;
    TKvnAction* actZmianaTerminu = nullptr;
    TKvnAction* actRezygnacja = nullptr;
    TKvnAction* actZmianaProcedury = nullptr;
    TKvnAction* actAP_KOLCE = nullptr;

    int KluczJednostki = 0, KluczOsoby = 0, KluczPacjenta = 0;

protected:
    void WTransakcji(const std::function<void()>& AKrok);
    QWidget* Przyciski() const { return m_przyciski; }
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TKvnOpenDataObject> FobjZlecen;
    QString FTyp;
    QString FPrzyczynaRezygnacji, FPrzyczynaRezygnacjiInna, FPrzyczynaRezygnacjiOpis;
    int FProcedura = 0;

private:
    void BudujWarunki();
    void BudujAkcje();
    int BiezacyKlucz() const;
    QWidget* m_przyciski = nullptr;
    KvnDataSource* m_src = nullptr;
};
