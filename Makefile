# Two entry points: `make demo` and `make test` (see README).
BUILD ?= build
JOBS  ?= $(shell nproc)
DB    ?= out/demo.db
# The role password the demo database is created with (the README's commands use it).
DEMO_ROLE_PASSWORD ?= demo

.PHONY: deps configure build demo demo-pg test test-asan bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@mkdir -p out
	@rm -f $(DB) $(DB)-wal $(DB)-shm
	QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} ERP_ROLE_PASSWORD=$${ERP_ROLE_PASSWORD:-$(DEMO_ROLE_PASSWORD)} \
	  $(BUILD)/bin/erp-host demo --db $(DB) --out out

# The same demo on a throwaway PostgreSQL cluster in out/pg (run by the user
# erpdb when started as root): a fresh database, the tour's files in out/pg-demo.
# `scripts/pg-cluster stop out/pg` stops the cluster.
demo-pg: build
	@mkdir -p out
	@scripts/pg-cluster start out/pg >/dev/null
	@psql -q -h $(CURDIR)/out/pg -U erp -d postgres -c "DROP DATABASE IF EXISTS erp_demo WITH (FORCE)"
	@rm -rf out/pg-demo
	QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} ERP_ROLE_PASSWORD=$${ERP_ROLE_PASSWORD:-$(DEMO_ROLE_PASSWORD)} \
	  $(BUILD)/bin/erp-host demo --db "$$(scripts/pg-cluster start out/pg erp_demo)" --out out/pg-demo

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and LeakSanitizer (CI runs both).
test-asan: deps
	@cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENABLE_ASAN=ON >/dev/null
	@cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	$(BUILD)/bin/db_bench
	$(BUILD)/bin/report_bench
	@peer=$$(bench/peer/instala.sh out/cnab-peer 2>/dev/null | sed -n 's/^CNAB_PEER_DIR=//p'); \
	  CNAB_PEER_DIR="$$peer" $(BUILD)/bin/payment_bench && \
	  CNAB_PEER_DIR="$$peer" $(BUILD)/bin/return_bench
	$(BUILD)/bin/list_bench

clean:
	rm -rf $(BUILD) $(BUILD)-asan out
