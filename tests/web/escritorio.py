#!/usr/bin/python3
"""The office page in a real browser (Debian's Chromium, driven headless by
Selenium): the indicator runs on a demo factory with [Web] Porta and a key,
and the page must show every sector's figures as --report gives them, follow
new figures by itself when the reading day is changed and the settings are
read again (SIGHUP), fit a phone's width, and mark the figures old, keeping
them, once the publisher is gone.

    escritorio.py TOLVANEO DEMO_DB_TOOL SOURCE_DIR
"""
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

tolvaneo, demo_db, source = sys.argv[1:4]
work = tempfile.mkdtemp(prefix="escritorio-")
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
env.setdefault("FIREBIRD_LOCK", os.path.join(work, "lock"))
os.makedirs(env["FIREBIRD_LOCK"], exist_ok=True)
SECTORS = "01,02,03,04,05"


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_ini(folder, day, port):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Marvessa.ini"), "w", encoding="utf-8") as f:
        f.write(f"[Tolvaneo]\nDataBase={day}\nSetores={SECTORS}\nMeta=85\nTempoTroca=5\n"
                f"[Paths]\nDB={db}\n[Web]\nPorta={port}\nEndereco=127.0.0.1\nChave=k3y\n")


def report(day):
    folder = os.path.join(work, "report-" + day)
    write_ini(folder, day, 0)
    out = subprocess.run([tolvaneo, "--report", "--dir", folder], env=env, capture_output=True, check=True)
    return json.loads(out.stdout)


def shown(driver, code, field):
    cells = driver.find_elements(By.CSS_SELECTOR, f'#visao-geral tr[data-setor="{code}"] td[data-campo="{field}"]')
    return cells[0].text if cells else None


def expected(report_json):
    # Each configured sector's figures as the wall rounds them.
    def whole(v):
        return "0%" if v is None else f"{int(abs(v) + 0.5) * (1 if v >= 0 else -1)}%"
    return {s["COD"]: (whole(s["MEDIA_EFICIENCIA"]), whole(s["MEDIA_EFICIENCIA_MES"]))
            for s in report_json["setores"] if s["COD"] in SECTORS.split(",")}


def shows(driver, figures):
    for code, (daily, monthly) in figures.items():
        d, m = shown(driver, code, "diario"), shown(driver, code, "mensal")
        if d is None or not d.endswith(daily) or not m.endswith(monthly):
            return False
    return True


# The demo factory: five sectors, a month up to 5 November.
db = os.path.join(work, "factory.fdb")
script = os.path.join(work, "factory.sql")
with open(script, "w", encoding="utf-8") as f:
    f.write(f"create database '{db}' user 'SYSDBA' default character set WIN1252;\n")
    with open(os.path.join(source, "tests/fixtures/schema.sql"), encoding="utf-8") as schema:
        f.write(schema.read())
    f.write(subprocess.run([demo_db, "--end", "2026-11-05", "--now", "23:59"], env=env, capture_output=True,
                           check=True, text=True).stdout)
subprocess.run(["isql-fb", "-q", "-bail", "-ch", "UTF8", "-i", script], env=env, check=True)

first, second = expected(report("2026-11-05")), expected(report("2026-11-04"))
if first == second:
    fail("the two reading days give the same figures: the test would prove nothing")

port = free_port()
screen = os.path.join(work, "tela")
write_ini(screen, "2026-11-05", port)
indicator = subprocess.Popen([tolvaneo, "--dir", screen], env=env, stderr=open(os.path.join(work, "log"), "w"))
url = f"http://127.0.0.1:{port}/"
driver = None
try:
    deadline = time.time() + 60
    while True:
        try:
            with urllib.request.urlopen(url + "figuras.json?chave=k3y", timeout=2) as r:
                if r.status == 200:
                    break
        except Exception:
            pass
        if time.time() > deadline or indicator.poll() is not None:
            fail("the publisher never served figures")
        time.sleep(0.5)

    options = Options()
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1920,1080"):
        options.add_argument(a)
    options.binary_location = "/usr/bin/chromium"
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    # Without the key: neither the page nor the figures.
    driver.get(url)
    if "Falta a chave" not in driver.find_element(By.TAG_NAME, "body").text:
        fail("the page is served without the key")

    driver.get(url + "?chave=k3y")
    WebDriverWait(driver, 20).until(lambda d: shows(d, first))
    if "05/11/2026" not in driver.find_element(By.ID, "dia").text:
        fail("the reading day is not shown")
    for code in SECTORS.split(","):
        if not driver.find_elements(By.CSS_SELECTOR, f'section#setor-{code} tr[data-funcionario]'):
            fail(f"sector {code}'s page has no employees")
    if driver.find_element(By.ID, "aviso").is_displayed():
        fail("fresh figures are marked old: " + driver.find_element(By.ID, "aviso").text)

    # A phone: nothing wider than the screen.
    driver.set_window_size(390, 844)
    if driver.execute_script("return document.documentElement.scrollWidth > window.innerWidth + 1"):
        fail("the page is wider than a phone's screen")
    driver.set_window_size(1920, 1080)

    # New figures: another reading day, the settings read again. The page
    # follows by itself, without a reload.
    received = driver.execute_script("return document.body.dataset.recebidas")
    write_ini(screen, "2026-11-04", port)
    indicator.send_signal(signal.SIGHUP)
    WebDriverWait(driver, 60).until(lambda d: shows(d, second) and "04/11/2026" in d.find_element(By.ID, "dia").text)
    if driver.execute_script("return document.body.dataset.recebidas") == received:
        fail("the page did not count the new figures")

    # The publisher is gone: the figures stay, marked old.
    indicator.terminate()
    indicator.wait(30)
    WebDriverWait(driver, 30).until(lambda d: "DADOS ANTIGOS" in d.find_element(By.ID, "aviso").text)
    if not shows(driver, second):
        fail("the figures went with the publisher")
    print("ok: the page shows, follows and marks old the figures of --report")
finally:
    if driver:
        driver.quit()
    if indicator.poll() is None:
        indicator.kill()
