#pragma once

#include "invoicing/ZdarzeniaDoRozliczenia.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QDate>
#include <QStringList>

class TKvnCheckListBox;
class TKvnDBAction;
class TdmRozliczaniePacjenta;

// What the proposals are made for: the settlement module, the patient, the stay from which on
// (0: every stay), the paying firm (0: none), the package value ("ident|firm", empty: none), the
// settlement day and the doctor (0: any).
struct TKontekstPropozycjiProduktow {
    static constexpr const char* Opis = "moduł rozliczenia pacjenta i dane rozliczenia";
    TdmRozliczaniePacjenta* Rozliczenie = nullptr;
    int Pacjent = 0;
    int Pobyt = 0;
    int Firma = 0;
    QString Pakiet;
    QDate Data;
    int Lekarz = 0;
    // Arguments: 0 the patient, 1 the stay, 2 the firm, 3 the package value, 4 the settlement day (a
    // day number), 5 the doctor; the parameter object the settlement module.
    static TKontekstPropozycjiProduktow ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wykaz produktów medycznych do rozliczenia": what was performed for the patient and can be sold
// at a current price, one proposal per event and price; the ticked ones become performed products
// with their components. Opened on the context below.
class TdlgPropProdMed : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPropProdMed(QWidget* parent = nullptr);
    ~TdlgPropProdMed() override;

    void Install() override;

    TKvnCheckListBox* Wykaz() const { return m_wykaz; }
    TKvnDBAction* acnZapisz = nullptr;

    // Per proposal: "price=kind", the event's own price, "event=type".
    const QStringList& CenySprzed() const { return FCenySprzed; }
    const QStringList& CenySkladnikow() const { return FCenySkladnikow; }
    const QStringList& Zdarzenia() const { return FZdarzenia; }

    // The five readings of the proposals, in their order: the source and its prices (current,
    // of the firm's contract when a firm is given, of the doctor's when one is given, but for drugs).
    static QList<std::pair<rozliczenie::TZrodlo, rozliczenie::TCenyZdarzen>>
    Odczyty(int AFirma, const QString& APakiet, const QDate& AData, int ALekarz);

    // Ticking a proposal locks out the other proposals of its event; unticking frees them.
    void WykazClickCheck();

private:
    void Zapisz();

    TdmRozliczaniePacjenta* FdmRozliczaniePacjenta = nullptr;
    // The context of this execution, its package value cut to the package's identifier.
    TKontekstPropozycjiProduktow FKontekst;
    QStringList FCenySprzed;
    QStringList FCenySkladnikow;
    QStringList FZdarzenia;
    QStringList FOpisy;
    QStringList FWykonania;
    TKvnCheckListBox* m_wykaz = nullptr;
};
