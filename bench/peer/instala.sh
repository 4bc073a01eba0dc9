#!/bin/sh
# Installs the npm CNAB library the benchmarks compare against in a scratch
# folder (never in the repository): bench/peer/instala.sh [FOLDER]
# (default out/cnab-peer). The benchmarks find it through CNAB_PEER_DIR.
set -eu
pasta=${1:-out/cnab-peer}
if ! command -v npm >/dev/null 2>&1; then
    echo "npm não encontrado: instale os pacotes nodejs e npm (apt-get install nodejs npm)" >&2
    exit 1
fi
mkdir -p "$pasta"
cd "$pasta"
[ -f package.json ] || printf '{ "name": "cnab-peer", "private": true }\n' > package.json
npm install --no-audit --no-fund --no-save @banco-br/nodejs-cnab@0.2.0 >&2
echo "CNAB_PEER_DIR=$(pwd)"
