#!/usr/bin/env bash
# Installs the build and test dependencies on Debian when something is missing.
# libsodium-dev: Argon2id for the role passwords the database keeps.
set -euo pipefail
pkgs="cmake g++ qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-l10n-tools qt6-tools-dev
      libsqlite3-dev libsodium-dev fonts-dejavu-core xvfb xauth poppler-utils"
missing=""
for p in $pkgs; do dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"; done
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y $missing
fi
