#pragma once

#include "pharmacy/accounting/tmpDefinicjeDokKsiegowych.h"

#include <QStringList>

class QComboBox;

// The definitions of stock-document registers of one unit: a register is chosen from a list of
// kinds and subkinds, and has at most one definition per unit and year, made and saved at once
// by "Nowa".
class TfrmDefinicjeDokMagazynuTemplate : public TfrmDefinicjeDokKsiegowychTemplate {
    Q_OBJECT

public:
    explicit TfrmDefinicjeDokMagazynuTemplate(QWidget* parent = nullptr);

    void Install() override;
    void ZmianaRoku() override;
    void KvnTestForm() override;

    const QString& Rodzaj() const { return m_rodzaj; }
    const QString& Podrodzaj() const { return m_podrodzaj; }
    const QString& Przych_rozch() const { return m_przychRozch; }
    // Chooses the register by its value (kind ";" subkind) as the combo does.
    void UstawRejestr(const QString& AWartosc);

    QComboBox* Rejestry = nullptr;

protected:
    // "kind;subkind=shown name" lines, then an empty one.
    virtual QStringList WykazRejestrow() const = 0;

private:
    void ZmianaRejestru();

    QString m_rodzaj;
    QString m_podrodzaj;
    QString m_przychRozch;
};

// "Definicje dekretacji dokumentów aptecznych": the ward pharmacy's registers, type "E".
class TfrmDefinicjeDokAptecznych : public TfrmDefinicjeDokMagazynuTemplate {
    Q_OBJECT

public:
    explicit TfrmDefinicjeDokAptecznych(QWidget* parent = nullptr);

    void Install() override;

    TKvnDBComboBox* GrupaMaterialow = nullptr;
    TKvnDBComboBox* TypWizyty = nullptr;

protected:
    QStringList WykazRejestrow() const override;
};
