#pragma once

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnQuery.h"

#include <QMap>
#include <QVariantMap>
#include <vector>

// Rows held in memory; column names compared without regard to case, as the real session does.
class FakeQuery : public KvnQuery {
public:
    bool Eof() const override { return m_row >= m_rows.size(); }
    void Next() override { ++m_row; }
    bool HasField(const QString& name) const override { return !Eof() && !Key(name).isEmpty(); }
    QVariant FieldValue(const QString& name) const override {
        if (Eof())
            return {};
        const QString key = Key(name);
        return key.isEmpty() ? QVariant() : m_rows.at(m_row).value(key);
    }
    void SetRows(std::vector<QVariantMap> rows) {
        m_rows = std::move(rows);
        m_row = 0;
    }

private:
    QString Key(const QString& name) const {
        for (auto it = m_rows.at(m_row).cbegin(); it != m_rows.at(m_row).cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.key();
        }
        return {};
    }

    std::vector<QVariantMap> m_rows;
    std::size_t m_row = 0;
};

// Answers the application object's queries by the statement's first line and keeps what ran,
// so a test sees the SQL and the bound values the object used.
class FakeDatabase {
public:
    struct Statement {
        QStringList sql;
        QVariantList params;
    };

    // Rows for a statement whose first line is `firstLine`, chosen by its first parameter's value.
    void Answer(const QString& firstLine, const QVariant& firstParam, std::vector<QVariantMap> rows) {
        m_answers[firstLine + u'|' + firstParam.toString()] = std::move(rows);
    }

    void Bind(TKvnProgram& program) {
        program.OnNewQuery = [] { return std::make_unique<FakeQuery>(); };
        program.OnExecSql = [this](KvnQuery& query, const QStringList& sql, const QVariantList& params) {
            m_executed.push_back({sql, params});
            const QString key =
                sql.value(0) + u'|' + (params.isEmpty() ? QString() : params.first().toString());
            static_cast<FakeQuery&>(query).SetRows(m_answers.value(key));
        };
    }

    const std::vector<Statement>& Executed() const { return m_executed; }

private:
    QMap<QString, std::vector<QVariantMap>> m_answers;
    std::vector<Statement> m_executed;
};
