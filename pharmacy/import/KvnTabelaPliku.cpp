#include "pharmacy/import/KvnTabelaPliku.h"

#include "platform/data/KvnField.h"
#include "platform/data/KvnRowLoader.h"
#include "platform/office/KvnTableFile.h"

TKvnTabelaPliku::TKvnTabelaPliku(QObject* parent) : TKvnClientDataSet(parent) {
    KvnTranslateMode = kvntrNone;
    KvnCalcMode = kvncmStandard;
}

TKvnTabelaPliku::~TKvnTabelaPliku() = default;

void TKvnTabelaPliku::Otworz(std::unique_ptr<KvnTableFile> file) {
    Zamknij();
    m_file = std::move(file);
    OtworzPonownie();
}

void TKvnTabelaPliku::OtworzPonownie() {
    if (Active())
        Close();
    ClearFields();
    FieldDefs().Clear();
    if (!m_file)
        return;
    for (const KvnTableColumn& c : m_file->Columns())
        SetFields(std::make_unique<KvnField>(c.type, c.name, c.size), c.name, c.name, c.size,
                  KvnFieldKind::Data);
    SetReadOnly(false);
    m_opening = true;
    try {
        CreateDataSet();
    } catch (...) {
        m_opening = false;
        throw;
    }
    m_opening = false;
    SetLogChanges(false);
    SetReadOnly(true);
    First();
}

void TKvnTabelaPliku::Zamknij() {
    if (Active())
        Close();
    ClearFields();
    FieldDefs().Clear();
    m_file.reset();
}

void TKvnTabelaPliku::OpenData() {
    if (!m_opening || !m_file) {
        TKvnClientDataSet::OpenData();
        return;
    }
    KvnRowLoader loader = BeginLoad();
    m_file->Fill(loader);
}
