#pragma once

#include <QObject>
#include <QString>

class TdmDataBase;
class TdmDokumentyMagazynowe;
class TdmStanyMagazynowe;
class TobjFinanse;

// The store object: the store, period and kinds a stock window works on, passed on to its
// stock-document and stock-records modules.
class TobjMagazynu : public QObject {
    Q_OBJECT

public:
    explicit TobjMagazynu(TdmDataBase* session = nullptr, QObject* parent = nullptr);

    TdmDokumentyMagazynowe* dmDokumentyMagazynowe() const { return m_dokumenty; }
    TdmStanyMagazynowe* dmStanyMagazynowe() const { return m_stany; }

    TobjFinanse* objFinanse() const { return m_objFinanse; }
    // Takes the finance object's unit (else the program's current one) as the store and derives
    // the material type from the unit's group: "L" for the medical groups, the ward type for a
    // ward group G, "M" for the rest.
    void SetobjFinanse(TobjFinanse* value);

    void SetTypMaterialu(const QString& value);
    void SetPrzych_rozch(const QString& value);
    void SetTyp_dokum(const QString& value);
    void SetPodTyp_dokum(const QString& value);
    // Also reads whether the unit keeps its stock by visit type.
    void SetMagazyn(int value);
    void SetRok(int value);
    void SetMiesiac(int value);

    const QString& TypMaterialu() const { return m_typMaterialu; }
    int Magazyn() const { return m_magazyn; }
    int Rok() const { return m_rok; }
    int Miesiac() const { return m_miesiac; }
    bool DoraviziWgTypuWizyty() const { return m_wgTypuWizyty; }

    // A stock document (header or line) is being edited or inserted.
    bool DokumentMagazynuEdit() const;
    // Stock records and products are edited only in the stores' own windows.
    bool StanMagazynuEdit() const { return false; }
    bool ProduktMagazynuEdit() const { return false; }

private:
    TdmDataBase& Session() const;

    TdmDataBase* m_session;
    TdmDokumentyMagazynowe* m_dokumenty;
    TdmStanyMagazynowe* m_stany;
    TobjFinanse* m_objFinanse = nullptr;
    QString m_typMaterialu;
    int m_magazyn = 0;
    int m_rok = 0;
    int m_miesiac = 0;
    bool m_wgTypuWizyty = false;
};
