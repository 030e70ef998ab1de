#pragma once
// The texts of the error dialog, apart from its window.
#include <QString>

namespace morva::dialogs {

// The marker of the accounting-integration errors (case-sensitive, anywhere in the message).
inline const QString kMarcadorContabil = QStringLiteral("CTB_ONLINE");

inline const QString kTraducao = QStringLiteral("select morva.pkg_erro.mensagem_erro(:1) mensagem from dual");
inline const QString kGravaInconsistencia =
    QStringLiteral("BEGIN") + QStringLiteral("  MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
    + QStringLiteral("END;");
inline const QString kZeraInconsistencia =
    QStringLiteral("BEGIN") + QStringLiteral("  MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
    + QStringLiteral("  DELETE MORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");

bool ehErroContabil(const QString& message);

// A memo's whole text as its lines give it: every line followed by CR LF.
QString memoText(const QString& plainText);

// What "Copiar informações técnicas" puts on the clipboard: five entries, each followed by
// CR LF.
QString informacoesTecnicas(const QString& memoWholeText, const QString& mensagemTecnica);

} // namespace morva::dialogs
