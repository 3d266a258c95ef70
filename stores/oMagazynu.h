#pragma once

#include <QObject>
#include <QString>

class TdmDataBase;
class TdmDokumentyMagazynowe;
class TdmStanyMagazynowe;

// The store object: the store, period and kinds a stock window works on, passed on to its
// stock-document and stock-records modules.
class TobjMagazynu : public QObject {
    Q_OBJECT

public:
    explicit TobjMagazynu(TdmDataBase* session = nullptr, QObject* parent = nullptr);

    TdmDokumentyMagazynowe* dmDokumentyMagazynowe() const { return m_dokumenty; }
    TdmStanyMagazynowe* dmStanyMagazynowe() const { return m_stany; }

    void SetTypMaterialu(const QString& value);
    void SetPrzych_rozch(const QString& value);
    void SetTyp_dokum(const QString& value);
    void SetPodTyp_dokum(const QString& value);
    void SetMagazyn(int value);
    void SetRok(int value);
    void SetMiesiac(int value);

    const QString& TypMaterialu() const { return m_typMaterialu; }
    int Magazyn() const { return m_magazyn; }
    int Rok() const { return m_rok; }
    int Miesiac() const { return m_miesiac; }

private:
    TdmDokumentyMagazynowe* m_dokumenty;
    TdmStanyMagazynowe* m_stany;
    QString m_typMaterialu;
    int m_magazyn = 0;
    int m_rok = 0;
    int m_miesiac = 0;
};
