#pragma once

#include <QMetaType>
#include <QString>

namespace db {

// The value of a parameter compared with LIKE. Its only wildcards are "%" (any
// run of characters) and "_" (one character); every other character, a
// backslash or a "[" included, matches itself on every database, because the
// query hands the text to its dialect's likeLiteral() when it binds it.
//
//   q.addSql(QStringLiteral("AND UPPER(DesigEq) LIKE :PAR_EdFiltDesigEq"));
//   q.setLike(QStringLiteral("PAR_EdFiltDesigEq"), u'%' + typed.toUpper() + u'%');
//
// An SQL-line builder that carries (name, QVariant) pairs puts
// QVariant::fromValue(db::LikePattern{pattern}) in its list: Query::setParam
// binds such a value as setLike() does.
struct LikePattern {
    QString text;
};

}   // namespace db

Q_DECLARE_METATYPE(db::LikePattern)
