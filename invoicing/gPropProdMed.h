#pragma once

#include "invoicing/ZdarzeniaDoRozliczenia.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QDate>
#include <QStringList>

class TKvnCheckListBox;
class TKvnDBAction;
class TdmRozliczaniePacjenta;

// "Wykaz produktów medycznych do rozliczenia": what was performed for the patient and can be sold
// at a current price, one proposal per event and price; the ticked ones become performed products
// with their components. Arguments: 0 the patient, 1 the stay from which on (0: every stay), 2 the
// paying firm (0: none), 3 the package value ("ident|firm", empty: none), 4 the settlement day (a
// day number), 5 the doctor (0: any). The parameter object is the settlement module.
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
    int FPacjent = 0;
    int FPobyt = 0;
    int FFirma = 0;
    QString FPakiet;
    QDate FData;
    int FLekarz = 0;
    QStringList FCenySprzed;
    QStringList FCenySkladnikow;
    QStringList FZdarzenia;
    QStringList FOpisy;
    QStringList FWykonania;
    TKvnCheckListBox* m_wykaz = nullptr;
};
