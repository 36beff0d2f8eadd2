# -*- coding: utf-8 -*-
"""Mission titles and descriptions in every language of the game.

{n} is the mission's limit, {who} a character's name, {stage} a stage name.
Each language lists the kinds in the same order as data/missions.py.
"""

KIND_ORDER = [
    "coins", "lasagnas", "distance", "dollar", "superman", "thunderbolt", "Powerup", "gravitybelt",
    "lotto", "slotmachine", "trap", "die", "tunnel", "dchallenge", "WithoutCoin", "WithoutItem",
    "Upgrade", "Gadget", "GadgetSlot", "Barley", "UnlockAllChars", "characterDistance",
    "ThemeDistance", "CompleteTheme",
]

_EN = {
    "stages": ["Pirate", "Stone Age", "Egyptian Desert", "Food Factory", "Futuristic City"],
    "kinds": [
        ("Collect {n} cookies", "Pick up {n} cookies in your runs."),
        ("Collect {n} lasagnas", "Grab {n} lasagnas in Endless runs."),
        ("Fall {n} m in one run", "Reach {n} m in a single run."),
        ("Grab {n} dollar packs", "Collect {n} dollar pack boosters."),
        ("Fly like Superman {n} times", "Collect {n} superman boosters."),
        ("Catch {n} thunderbolts", "Run with the thunderbolt {n} times."),
        ("Collect {n} boosters", "Pick up {n} boosters of any kind."),
        ("Wear the gravity belt {n} times", "Start {n} runs with the gravity belt on."),
        ("Spin {n} times with the lotto ticket", "Spin the slot machine {n} times with the lotto ticket on."),
        ("Spin the slot machine {n} times", "Play {n} spins on the slot machine."),
        ("Touch {n} electric traps", "Get zapped by {n} traps."),
        ("End {n} runs", "Let the fire or a black hole end {n} runs."),
        ("Open {n} secret tunnels", "Press the red button to open {n} tunnel doors."),
        ("Win {n} days in a row", "Win the daily challenge {n} days in a row."),
        ("Fall {n} m without a cookie", "In Arcade, fall {n} m without picking up a cookie."),
        ("Fall {n} m without a booster", "Fall {n} m without picking up a booster."),
        ("Buy {n} different boosters", "Buy {n} boosters you do not have yet in the shop; upgrades do not count."),
        ("Buy {n} different gadgets", "Buy {n} gadgets you do not have yet in the shop; upgrades do not count."),
        ("Unlock {n} gadget slots", "Buy {n} extra gadget slots."),
        ("Unlock Barley", "Bring Barley into your team."),
        ("Unlock every friend", "Unlock all seven of Mungo's friends."),
        ("Fall {n} m with {who}", "Fall a total of {n} m playing as {who}."),
        ("Fall {n} m in {stage}", "Fall a total of {n} m in the {stage} stage."),
        ("Complete {stage}", "Reach the last checkpoint of {stage}."),
    ],
}

_FR = {
    "stages": ["Pirate", "Âge de pierre", "Désert égyptien", "Usine à bouffe", "Ville futuriste"],
    "kinds": [
        ("Ramasse {n} cookies", "Ramasse {n} cookies pendant tes parties."),
        ("Ramasse {n} lasagnes", "Attrape {n} lasagnes en mode Sans fin."),
        ("Tombe de {n} m en une partie", "Atteins {n} m en une seule partie."),
        ("Attrape {n} liasses de dollars", "Ramasse {n} bonus dollars."),
        ("Vole comme Superman {n} fois", "Ramasse {n} bonus Superman."),
        ("Attrape {n} éclairs", "Cours avec l'éclair {n} fois."),
        ("Ramasse {n} bonus", "Ramasse {n} bonus de tout type."),
        ("Porte la ceinture de gravité {n} fois", "Commence {n} parties avec la ceinture de gravité."),
        ("Tourne {n} fois avec le ticket de loto", "Joue {n} fois à la machine à sous avec le ticket de loto."),
        ("Joue {n} fois à la machine à sous", "Fais {n} tours de machine à sous."),
        ("Touche {n} pièges électriques", "Prends {n} décharges de pièges."),
        ("Termine {n} parties", "Laisse le feu ou un trou noir finir {n} parties."),
        ("Ouvre {n} tunnels secrets", "Appuie sur le bouton rouge pour ouvrir {n} portes de tunnel."),
        ("Gagne {n} jours d'affilée", "Gagne le défi du jour {n} jours de suite."),
        ("Tombe de {n} m sans cookie", "En Arcade, tombe de {n} m sans ramasser de cookie."),
        ("Tombe de {n} m sans bonus", "Tombe de {n} m sans ramasser de bonus."),
        ("Achète {n} bonus différents", "Achète à la boutique {n} bonus que tu n'as pas encore ; les améliorations ne comptent pas."),
        ("Achète {n} gadgets différents", "Achète à la boutique {n} gadgets que tu n'as pas encore ; les améliorations ne comptent pas."),
        ("Débloque {n} emplacements de gadget", "Achète {n} emplacements de gadget en plus."),
        ("Débloque Barley", "Fais entrer Barley dans ton équipe."),
        ("Débloque tous les amis", "Débloque les sept amis de Mungo."),
        ("Tombe de {n} m avec {who}", "Tombe de {n} m au total en jouant {who}."),
        ("Tombe de {n} m : {stage}", "Tombe de {n} m au total dans le niveau {stage}."),
        ("Termine {stage}", "Atteins le dernier point de passage de {stage}."),
    ],
}

_IT = {
    "stages": ["Pirati", "Età della pietra", "Deserto egizio", "Fabbrica del cibo", "Città futuristica"],
    "kinds": [
        ("Raccogli {n} biscotti", "Raccogli {n} biscotti nelle tue partite."),
        ("Raccogli {n} lasagne", "Prendi {n} lasagne in modalità Infinita."),
        ("Cadi per {n} m in una partita", "Raggiungi {n} m in una sola partita."),
        ("Prendi {n} mazzette di dollari", "Raccogli {n} bonus dollaro."),
        ("Vola come Superman {n} volte", "Raccogli {n} bonus Superman."),
        ("Prendi {n} fulmini", "Corri con il fulmine {n} volte."),
        ("Raccogli {n} bonus", "Raccogli {n} bonus di qualsiasi tipo."),
        ("Indossa la cintura di gravità {n} volte", "Inizia {n} partite con la cintura di gravità."),
        ("Gira {n} volte con il biglietto", "Gira la slot machine {n} volte con il biglietto della lotteria."),
        ("Gira la slot machine {n} volte", "Fai {n} giri alla slot machine."),
        ("Tocca {n} trappole elettriche", "Prendi la scossa da {n} trappole."),
        ("Finisci {n} partite", "Lascia che il fuoco o un buco nero finisca {n} partite."),
        ("Apri {n} tunnel segreti", "Premi il pulsante rosso per aprire {n} porte dei tunnel."),
        ("Vinci {n} giorni di fila", "Vinci la sfida del giorno {n} giorni di fila."),
        ("Cadi per {n} m senza biscotti", "In Arcade, cadi per {n} m senza raccogliere biscotti."),
        ("Cadi per {n} m senza bonus", "Cadi per {n} m senza raccogliere bonus."),
        ("Compra {n} bonus diversi", "Compra nel negozio {n} bonus che non hai ancora; i potenziamenti non contano."),
        ("Compra {n} gadget diversi", "Compra nel negozio {n} gadget che non hai ancora; i potenziamenti non contano."),
        ("Sblocca {n} slot gadget", "Compra {n} slot gadget in più."),
        ("Sblocca Barley", "Porta Barley nella tua squadra."),
        ("Sblocca tutti gli amici", "Sblocca tutti e sette gli amici di Mungo."),
        ("Cadi per {n} m con {who}", "Cadi in tutto per {n} m giocando con {who}."),
        ("Cadi per {n} m: {stage}", "Cadi in tutto per {n} m nel livello {stage}."),
        ("Completa {stage}", "Raggiungi l'ultimo checkpoint di {stage}."),
    ],
}

_DE = {
    "stages": ["Piraten", "Steinzeit", "Ägyptische Wüste", "Essensfabrik", "Zukunftsstadt"],
    "kinds": [
        ("Sammle {n} Kekse", "Sammle {n} Kekse in deinen Läufen."),
        ("Sammle {n} Lasagnen", "Schnapp dir {n} Lasagnen im Endlos-Modus."),
        ("Falle {n} m in einem Lauf", "Erreiche {n} m in einem einzigen Lauf."),
        ("Schnapp dir {n} Dollarbündel", "Sammle {n} Dollar-Booster."),
        ("Flieg {n}-mal wie Superman", "Sammle {n} Superman-Booster."),
        ("Fang {n} Blitze", "Renne {n}-mal mit dem Blitz."),
        ("Sammle {n} Booster", "Sammle {n} Booster jeder Art."),
        ("Trage {n}-mal den Schwerkraftgürtel", "Starte {n} Läufe mit dem Schwerkraftgürtel."),
        ("Dreh {n}-mal mit dem Lottoschein", "Dreh {n}-mal am Spielautomaten mit dem Lottoschein."),
        ("Dreh {n}-mal am Spielautomaten", "Spiele {n} Drehungen am Spielautomaten."),
        ("Berühre {n} Elektrofallen", "Lass dich von {n} Fallen schocken."),
        ("Beende {n} Läufe", "Lass {n} Läufe im Feuer oder in einem Schwarzen Loch enden."),
        ("Öffne {n} Geheimtunnel", "Drück den roten Knopf und öffne {n} Tunneltüren."),
        ("Gewinne {n} Tage in Folge", "Gewinne die Tagesaufgabe {n} Tage hintereinander."),
        ("Falle {n} m ohne Keks", "Falle im Arcade-Modus {n} m, ohne einen Keks zu sammeln."),
        ("Falle {n} m ohne Booster", "Falle {n} m, ohne einen Booster zu sammeln."),
        ("Kaufe {n} verschiedene Booster", "Kaufe im Laden {n} Booster, die du noch nicht hast; Verbesserungen zählen nicht."),
        ("Kaufe {n} verschiedene Gadgets", "Kaufe im Laden {n} Gadgets, die du noch nicht hast; Verbesserungen zählen nicht."),
        ("Schalte {n} Gadget-Plätze frei", "Kaufe {n} zusätzliche Gadget-Plätze."),
        ("Schalte Barley frei", "Hol Barley in dein Team."),
        ("Schalte alle Freunde frei", "Schalte alle sieben Freunde von Mungo frei."),
        ("Falle {n} m mit {who}", "Falle insgesamt {n} m als {who}."),
        ("Falle {n} m: {stage}", "Falle insgesamt {n} m in der Stufe {stage}."),
        ("Schaffe {stage}", "Erreiche den letzten Kontrollpunkt von {stage}."),
    ],
}

_ES = {
    "stages": ["Pirata", "Edad de Piedra", "Desierto egipcio", "Fábrica de comida", "Ciudad futurista"],
    "kinds": [
        ("Recoge {n} galletas", "Recoge {n} galletas en tus partidas."),
        ("Recoge {n} lasañas", "Consigue {n} lasañas en el modo Infinito."),
        ("Cae {n} m en una partida", "Llega a {n} m en una sola partida."),
        ("Atrapa {n} fajos de dólares", "Recoge {n} potenciadores de dólares."),
        ("Vuela como Superman {n} veces", "Recoge {n} potenciadores de Superman."),
        ("Atrapa {n} rayos", "Corre con el rayo {n} veces."),
        ("Recoge {n} potenciadores", "Recoge {n} potenciadores de cualquier tipo."),
        ("Usa el cinturón de gravedad {n} veces", "Empieza {n} partidas con el cinturón de gravedad."),
        ("Gira {n} veces con el boleto", "Gira la tragaperras {n} veces con el boleto de lotería."),
        ("Gira la tragaperras {n} veces", "Juega {n} tiradas en la tragaperras."),
        ("Toca {n} trampas eléctricas", "Llévate {n} descargas de trampas."),
        ("Termina {n} partidas", "Deja que el fuego o un agujero negro acaben {n} partidas."),
        ("Abre {n} túneles secretos", "Pulsa el botón rojo para abrir {n} puertas de túnel."),
        ("Gana {n} días seguidos", "Gana el desafío diario {n} días seguidos."),
        ("Cae {n} m sin galletas", "En Arcade, cae {n} m sin recoger ninguna galleta."),
        ("Cae {n} m sin potenciadores", "Cae {n} m sin recoger ningún potenciador."),
        ("Compra {n} potenciadores distintos", "Compra en la tienda {n} potenciadores que aún no tengas; las mejoras no cuentan."),
        ("Compra {n} artilugios distintos", "Compra en la tienda {n} artilugios que aún no tengas; las mejoras no cuentan."),
        ("Desbloquea {n} ranuras", "Compra {n} ranuras de artilugio extra."),
        ("Desbloquea a Barley", "Trae a Barley a tu equipo."),
        ("Desbloquea a todos los amigos", "Desbloquea a los siete amigos de Mungo."),
        ("Cae {n} m con {who}", "Cae {n} m en total jugando con {who}."),
        ("Cae {n} m en {stage}", "Cae {n} m en total en la fase {stage}."),
        ("Completa {stage}", "Llega al último punto de control de {stage}."),
    ],
}

_PT = {
    "stages": ["Pirata", "Idade da Pedra", "Deserto egípcio", "Fábrica de comida", "Cidade futurista"],
    "kinds": [
        ("Pegue {n} biscoitos", "Pegue {n} biscoitos nas suas partidas."),
        ("Pegue {n} lasanhas", "Pegue {n} lasanhas no modo Infinito."),
        ("Caia {n} m numa partida", "Chegue a {n} m numa única partida."),
        ("Pegue {n} maços de dólares", "Pegue {n} bônus de dólar."),
        ("Voe como o Superman {n} vezes", "Pegue {n} bônus de Superman."),
        ("Pegue {n} raios", "Corra com o raio {n} vezes."),
        ("Pegue {n} bônus", "Pegue {n} bônus de qualquer tipo."),
        ("Use o cinto de gravidade {n} vezes", "Comece {n} partidas com o cinto de gravidade."),
        ("Gire {n} vezes com o bilhete", "Gire o caça-níqueis {n} vezes com o bilhete de loteria."),
        ("Gire o caça-níqueis {n} vezes", "Jogue {n} rodadas no caça-níqueis."),
        ("Toque {n} armadilhas elétricas", "Leve {n} choques de armadilhas."),
        ("Termine {n} partidas", "Deixe o fogo ou um buraco negro acabar com {n} partidas."),
        ("Abra {n} túneis secretos", "Aperte o botão vermelho para abrir {n} portas de túnel."),
        ("Vença {n} dias seguidos", "Vença o desafio diário {n} dias seguidos."),
        ("Caia {n} m sem biscoitos", "No Arcade, caia {n} m sem pegar nenhum biscoito."),
        ("Caia {n} m sem bônus", "Caia {n} m sem pegar nenhum bônus."),
        ("Compre {n} bônus diferentes", "Compre na loja {n} bônus que você ainda não tem; melhorias não contam."),
        ("Compre {n} acessórios diferentes", "Compre na loja {n} acessórios que você ainda não tem; melhorias não contam."),
        ("Libere {n} espaços de acessório", "Compre {n} espaços de acessório extras."),
        ("Libere o Barley", "Traga o Barley para a sua equipe."),
        ("Libere todos os amigos", "Libere os sete amigos do Mungo."),
        ("Caia {n} m com {who}", "Caia {n} m no total jogando com {who}."),
        ("Caia {n} m em {stage}", "Caia {n} m no total na fase {stage}."),
        ("Complete {stage}", "Chegue ao último ponto de controle de {stage}."),
    ],
}

_RU = {
    "stages": ["Пираты", "Каменный век", "Египетская пустыня", "Фабрика еды", "Город будущего"],
    "kinds": [
        ("Собери {n} печенек", "Собери {n} печенек в забегах."),
        ("Собери {n} лазаний", "Собери {n} лазаний в бесконечном режиме."),
        ("Пролети {n} м за забег", "Достигни {n} м за один забег."),
        ("Поймай {n} пачек долларов", "Собери {n} бонусов с долларами."),
        ("Лети как Супермен {n} раз", "Собери {n} бонусов Супермена."),
        ("Поймай {n} молний", "Пробегись с молнией {n} раз."),
        ("Собери {n} бонусов", "Собери {n} любых бонусов."),
        ("Надень гравипояс {n} раз", "Начни {n} забегов с гравипоясом."),
        ("Крути {n} раз с лотерейным билетом", "Покрути автомат {n} раз с лотерейным билетом."),
        ("Покрути автомат {n} раз", "Сыграй на игровом автомате {n} раз."),
        ("Задень {n} электроловушек", "Получи разряд от {n} ловушек."),
        ("Заверши {n} забегов", "Закончи {n} забегов в огне или в чёрной дыре."),
        ("Открой {n} тайных туннелей", "Нажми красную кнопку и открой {n} дверей туннелей."),
        ("Побеждай {n} дней подряд", "Выигрывай ежедневное задание {n} дней подряд."),
        ("Пролети {n} м без печенья", "В аркаде пролети {n} м, не взяв ни одной печеньки."),
        ("Пролети {n} м без бонусов", "Пролети {n} м, не взяв ни одного бонуса."),
        ("Купи {n} разных бонусов", "Купи в магазине {n} бонусов, которых у тебя ещё нет; улучшения не считаются."),
        ("Купи {n} разных гаджетов", "Купи в магазине {n} гаджетов, которых у тебя ещё нет; улучшения не считаются."),
        ("Открой {n} слотов гаджетов", "Купи {n} дополнительных слотов для гаджетов."),
        ("Открой Барли", "Прими Барли в свою команду."),
        ("Открой всех друзей", "Открой всех семерых друзей Мунго."),
        ("Пролети {n} м за {who}", "Пролети всего {n} м, играя за {who}."),
        ("Пролети {n} м: {stage}", "Пролети всего {n} м на этапе «{stage}»."),
        ("Пройди этап «{stage}»", "Доберись до последней контрольной точки этапа «{stage}»."),
    ],
}

_KO = {
    "stages": ["해적", "석기 시대", "이집트 사막", "음식 공장", "미래 도시"],
    "kinds": [
        ("쿠키 {n}개 모으기", "달리면서 쿠키 {n}개를 모으세요."),
        ("라자냐 {n}개 모으기", "무한 모드에서 라자냐 {n}개를 모으세요."),
        ("한 판에 {n}m 떨어지기", "한 판에서 {n}m에 도달하세요."),
        ("달러 뭉치 {n}개 잡기", "달러 부스터 {n}개를 모으세요."),
        ("슈퍼맨처럼 {n}번 날기", "슈퍼맨 부스터 {n}개를 모으세요."),
        ("번개 {n}번 잡기", "번개와 함께 {n}번 달리세요."),
        ("부스터 {n}개 모으기", "아무 부스터나 {n}개 모으세요."),
        ("중력 벨트 {n}번 차기", "중력 벨트를 차고 {n}판 시작하세요."),
        ("복권으로 {n}번 돌리기", "복권을 장착하고 슬롯머신을 {n}번 돌리세요."),
        ("슬롯머신 {n}번 돌리기", "슬롯머신을 {n}번 돌리세요."),
        ("전기 함정 {n}개 건드리기", "함정에 {n}번 감전되세요."),
        ("{n}판 끝내기", "불이나 블랙홀로 {n}판을 끝내세요."),
        ("비밀 터널 {n}개 열기", "빨간 버튼을 눌러 터널 문 {n}개를 여세요."),
        ("{n}일 연속 승리", "일일 도전을 {n}일 연속으로 이기세요."),
        ("쿠키 없이 {n}m 떨어지기", "아케이드에서 쿠키를 먹지 않고 {n}m 떨어지세요."),
        ("부스터 없이 {n}m 떨어지기", "부스터를 먹지 않고 {n}m 떨어지세요."),
        ("서로 다른 부스터 {n}개 사기", "상점에서 아직 없는 부스터를 {n}개 사세요. 업그레이드는 세지 않아요."),
        ("서로 다른 장비 {n}개 사기", "상점에서 아직 없는 장비를 {n}개 사세요. 업그레이드는 세지 않아요."),
        ("장비 슬롯 {n}개 열기", "장비 슬롯을 {n}개 더 사세요."),
        ("발리 잠금 해제", "발리를 팀에 데려오세요."),
        ("모든 친구 잠금 해제", "먼고의 친구 일곱 명을 모두 잠금 해제하세요."),
        ("{who}(으)로 {n}m 떨어지기", "{who}(으)로 모두 {n}m 떨어지세요."),
        ("{stage}에서 {n}m 떨어지기", "{stage} 스테이지에서 모두 {n}m 떨어지세요."),
        ("{stage} 완료", "{stage}의 마지막 체크포인트에 도달하세요."),
    ],
}

_JA = {
    "stages": ["海賊", "石器時代", "エジプト砂漠", "フードファクトリー", "未来都市"],
    "kinds": [
        ("クッキーを{n}個集める", "ランでクッキーを{n}個集めよう。"),
        ("ラザニアを{n}個集める", "エンドレスモードでラザニアを{n}個集めよう。"),
        ("1回で{n}m落ちる", "1回のランで{n}mに到達しよう。"),
        ("ドル札を{n}個取る", "ドルのブースターを{n}個集めよう。"),
        ("スーパーマンで{n}回飛ぶ", "スーパーマンのブースターを{n}個集めよう。"),
        ("稲妻を{n}回取る", "稲妻で{n}回走ろう。"),
        ("ブースターを{n}個集める", "どんなブースターでも{n}個集めよう。"),
        ("重力ベルトを{n}回つける", "重力ベルトをつけて{n}回スタートしよう。"),
        ("宝くじで{n}回回す", "宝くじをつけてスロットを{n}回回そう。"),
        ("スロットを{n}回回す", "スロットマシンを{n}回遊ぼう。"),
        ("電気トラップに{n}回触れる", "トラップで{n}回しびれよう。"),
        ("{n}回ランを終える", "炎かブラックホールで{n}回ランを終えよう。"),
        ("秘密のトンネルを{n}個開ける", "赤いボタンを押してトンネルの扉を{n}個開けよう。"),
        ("{n}日連続で勝つ", "デイリーチャレンジに{n}日連続で勝とう。"),
        ("クッキーなしで{n}m落ちる", "アーケードでクッキーを取らずに{n}m落ちよう。"),
        ("ブースターなしで{n}m落ちる", "ブースターを取らずに{n}m落ちよう。"),
        ("違うブースターを{n}個買う", "ショップでまだ持っていないブースターを{n}個買おう。強化は数えないよ。"),
        ("違うガジェットを{n}個買う", "ショップでまだ持っていないガジェットを{n}個買おう。強化は数えないよ。"),
        ("ガジェット枠を{n}個開ける", "ガジェット枠を{n}個追加で買おう。"),
        ("バーリーを解放", "バーリーを仲間にしよう。"),
        ("仲間を全員解放", "マンゴの仲間7人を全員解放しよう。"),
        ("{who}で{n}m落ちる", "{who}で合計{n}m落ちよう。"),
        ("{stage}で{n}m落ちる", "{stage}ステージで合計{n}m落ちよう。"),
        ("{stage}をクリア", "{stage}の最後のチェックポイントに着こう。"),
    ],
}

_ZH = {
    "stages": ["海盗", "石器时代", "埃及沙漠", "美食工厂", "未来城市"],
    "kinds": [
        ("收集{n}块饼干", "在奔跑中收集{n}块饼干。"),
        ("收集{n}份千层面", "在无尽模式中收集{n}份千层面。"),
        ("一局下落{n}米", "在一局中到达{n}米。"),
        ("抓住{n}叠美元", "收集{n}个美元道具。"),
        ("像超人一样飞{n}次", "收集{n}个超人道具。"),
        ("抓住{n}道闪电", "带着闪电奔跑{n}次。"),
        ("收集{n}个道具", "收集任意{n}个道具。"),
        ("系上重力腰带{n}次", "系着重力腰带开始{n}局。"),
        ("用彩票转{n}次", "装备彩票转动老虎机{n}次。"),
        ("转动老虎机{n}次", "在老虎机上玩{n}次。"),
        ("碰到{n}个电陷阱", "被陷阱电到{n}次。"),
        ("完成{n}局", "被火焰或黑洞结束{n}局。"),
        ("打开{n}条秘密隧道", "按下红色按钮，打开{n}扇隧道门。"),
        ("连续{n}天获胜", "连续{n}天赢得每日挑战。"),
        ("不吃饼干下落{n}米", "在街机模式中不拿饼干下落{n}米。"),
        ("不拿道具下落{n}米", "不拿任何道具下落{n}米。"),
        ("购买{n}种不同的道具", "在商店购买{n}种还没有的道具，升级不计。"),
        ("购买{n}种不同的装备", "在商店购买{n}种还没有的装备，升级不计。"),
        ("解锁{n}个装备槽", "购买{n}个额外的装备槽。"),
        ("解锁巴利", "让巴利加入你的队伍。"),
        ("解锁所有朋友", "解锁芒果的全部七位朋友。"),
        ("用{who}下落{n}米", "使用{who}累计下落{n}米。"),
        ("在{stage}下落{n}米", "在{stage}关卡累计下落{n}米。"),
        ("通关{stage}", "到达{stage}的最后一个检查点。"),
    ],
}

_ZHT = {
    "stages": ["海盜", "石器時代", "埃及沙漠", "美食工廠", "未來城市"],
    "kinds": [
        ("收集{n}塊餅乾", "在奔跑中收集{n}塊餅乾。"),
        ("收集{n}份千層麵", "在無盡模式中收集{n}份千層麵。"),
        ("一局下落{n}公尺", "在一局中到達{n}公尺。"),
        ("抓住{n}疊美元", "收集{n}個美元道具。"),
        ("像超人一樣飛{n}次", "收集{n}個超人道具。"),
        ("抓住{n}道閃電", "帶著閃電奔跑{n}次。"),
        ("收集{n}個道具", "收集任意{n}個道具。"),
        ("繫上重力腰帶{n}次", "繫著重力腰帶開始{n}局。"),
        ("用彩券轉{n}次", "裝備彩券轉動拉霸機{n}次。"),
        ("轉動拉霸機{n}次", "在拉霸機上玩{n}次。"),
        ("碰到{n}個電陷阱", "被陷阱電到{n}次。"),
        ("完成{n}局", "被火焰或黑洞結束{n}局。"),
        ("打開{n}條秘密隧道", "按下紅色按鈕，打開{n}扇隧道門。"),
        ("連續{n}天獲勝", "連續{n}天贏得每日挑戰。"),
        ("不吃餅乾下落{n}公尺", "在街機模式中不拿餅乾下落{n}公尺。"),
        ("不拿道具下落{n}公尺", "不拿任何道具下落{n}公尺。"),
        ("購買{n}種不同的道具", "在商店購買{n}種還沒有的道具，升級不計。"),
        ("購買{n}種不同的裝備", "在商店購買{n}種還沒有的裝備，升級不計。"),
        ("解鎖{n}個裝備欄", "購買{n}個額外的裝備欄。"),
        ("解鎖巴利", "讓巴利加入你的隊伍。"),
        ("解鎖所有朋友", "解鎖芒果的全部七位朋友。"),
        ("用{who}下落{n}公尺", "使用{who}累計下落{n}公尺。"),
        ("在{stage}下落{n}公尺", "在{stage}關卡累計下落{n}公尺。"),
        ("通關{stage}", "到達{stage}的最後一個檢查點。"),
    ],
}

_ID = {
    "stages": ["Bajak Laut", "Zaman Batu", "Gurun Mesir", "Pabrik Makanan", "Kota Masa Depan"],
    "kinds": [
        ("Kumpulkan {n} kue", "Ambil {n} kue selama bermain."),
        ("Kumpulkan {n} lasagna", "Ambil {n} lasagna di mode Tanpa Akhir."),
        ("Jatuh {n} m dalam sekali main", "Capai {n} m dalam satu permainan."),
        ("Ambil {n} ikat dolar", "Kumpulkan {n} booster dolar."),
        ("Terbang seperti Superman {n} kali", "Kumpulkan {n} booster Superman."),
        ("Tangkap {n} petir", "Berlari dengan petir {n} kali."),
        ("Kumpulkan {n} booster", "Ambil {n} booster apa saja."),
        ("Pakai sabuk gravitasi {n} kali", "Mulai {n} permainan dengan sabuk gravitasi."),
        ("Putar {n} kali dengan tiket lotre", "Putar mesin slot {n} kali dengan tiket lotre."),
        ("Putar mesin slot {n} kali", "Mainkan mesin slot {n} kali."),
        ("Sentuh {n} jebakan listrik", "Kena setrum {n} jebakan."),
        ("Selesaikan {n} permainan", "Biarkan api atau lubang hitam mengakhiri {n} permainan."),
        ("Buka {n} terowongan rahasia", "Tekan tombol merah untuk membuka {n} pintu terowongan."),
        ("Menang {n} hari berturut-turut", "Menangkan tantangan harian {n} hari berturut-turut."),
        ("Jatuh {n} m tanpa kue", "Di Arcade, jatuh {n} m tanpa mengambil kue."),
        ("Jatuh {n} m tanpa booster", "Jatuh {n} m tanpa mengambil booster."),
        ("Beli {n} booster berbeda", "Beli {n} booster yang belum kamu punya di toko; peningkatan tidak dihitung."),
        ("Beli {n} gadget berbeda", "Beli {n} gadget yang belum kamu punya di toko; peningkatan tidak dihitung."),
        ("Buka {n} slot gadget", "Beli {n} slot gadget tambahan."),
        ("Buka Barley", "Ajak Barley masuk ke timmu."),
        ("Buka semua teman", "Buka ketujuh teman Mungo."),
        ("Jatuh {n} m dengan {who}", "Jatuh total {n} m sebagai {who}."),
        ("Jatuh {n} m di {stage}", "Jatuh total {n} m di tahap {stage}."),
        ("Selesaikan {stage}", "Capai titik periksa terakhir {stage}."),
    ],
}

_MS = {
    "stages": ["Lanun", "Zaman Batu", "Gurun Mesir", "Kilang Makanan", "Bandar Masa Depan"],
    "kinds": [
        ("Kumpul {n} biskut", "Ambil {n} biskut semasa bermain."),
        ("Kumpul {n} lasagna", "Ambil {n} lasagna dalam mod Tanpa Henti."),
        ("Jatuh {n} m dalam satu permainan", "Capai {n} m dalam satu permainan."),
        ("Ambil {n} berkas dolar", "Kumpul {n} penggalak dolar."),
        ("Terbang seperti Superman {n} kali", "Kumpul {n} penggalak Superman."),
        ("Tangkap {n} kilat", "Berlari dengan kilat {n} kali."),
        ("Kumpul {n} penggalak", "Ambil {n} penggalak apa-apa jenis."),
        ("Pakai tali pinggang graviti {n} kali", "Mulakan {n} permainan dengan tali pinggang graviti."),
        ("Putar {n} kali dengan tiket loteri", "Putar mesin slot {n} kali dengan tiket loteri."),
        ("Putar mesin slot {n} kali", "Main mesin slot {n} kali."),
        ("Sentuh {n} perangkap elektrik", "Kena renjatan {n} perangkap."),
        ("Tamatkan {n} permainan", "Biarkan api atau lubang hitam menamatkan {n} permainan."),
        ("Buka {n} terowong rahsia", "Tekan butang merah untuk membuka {n} pintu terowong."),
        ("Menang {n} hari berturut-turut", "Menang cabaran harian {n} hari berturut-turut."),
        ("Jatuh {n} m tanpa biskut", "Dalam Arked, jatuh {n} m tanpa mengambil biskut."),
        ("Jatuh {n} m tanpa penggalak", "Jatuh {n} m tanpa mengambil penggalak."),
        ("Beli {n} penggalak berbeza", "Beli {n} penggalak yang belum anda miliki di kedai; naik taraf tidak dikira."),
        ("Beli {n} gajet berbeza", "Beli {n} gajet yang belum anda miliki di kedai; naik taraf tidak dikira."),
        ("Buka {n} slot gajet", "Beli {n} slot gajet tambahan."),
        ("Buka Barley", "Bawa Barley masuk ke pasukanmu."),
        ("Buka semua kawan", "Buka ketujuh-tujuh kawan Mungo."),
        ("Jatuh {n} m dengan {who}", "Jatuh sejumlah {n} m sebagai {who}."),
        ("Jatuh {n} m di {stage}", "Jatuh sejumlah {n} m di peringkat {stage}."),
        ("Tamatkan {stage}", "Capai pusat pemeriksaan terakhir {stage}."),
    ],
}

_TH = {
    "stages": ["โจรสลัด", "ยุคหิน", "ทะเลทรายอียิปต์", "โรงงานอาหาร", "เมืองแห่งอนาคต"],
    "kinds": [
        ("เก็บคุกกี้ {n} ชิ้น", "เก็บคุกกี้ {n} ชิ้นระหว่างวิ่ง"),
        ("เก็บลาซานญ่า {n} ชิ้น", "เก็บลาซานญ่า {n} ชิ้นในโหมดไม่รู้จบ"),
        ("ตก {n} ม. ในรอบเดียว", "ไปให้ถึง {n} ม. ในรอบเดียว"),
        ("คว้าปึกดอลลาร์ {n} ปึก", "เก็บบูสเตอร์ดอลลาร์ {n} อัน"),
        ("บินแบบซูเปอร์แมน {n} ครั้ง", "เก็บบูสเตอร์ซูเปอร์แมน {n} อัน"),
        ("จับสายฟ้า {n} ครั้ง", "วิ่งกับสายฟ้า {n} ครั้ง"),
        ("เก็บบูสเตอร์ {n} อัน", "เก็บบูสเตอร์แบบไหนก็ได้ {n} อัน"),
        ("ใส่เข็มขัดแรงโน้มถ่วง {n} ครั้ง", "เริ่ม {n} รอบโดยใส่เข็มขัดแรงโน้มถ่วง"),
        ("หมุน {n} ครั้งด้วยลอตเตอรี่", "หมุนสล็อต {n} ครั้งโดยใช้ลอตเตอรี่"),
        ("หมุนสล็อต {n} ครั้ง", "เล่นสล็อตแมชชีน {n} ครั้ง"),
        ("แตะกับดักไฟฟ้า {n} อัน", "โดนกับดักช็อต {n} ครั้ง"),
        ("เล่นจบ {n} รอบ", "ให้ไฟหรือหลุมดำจบเกม {n} รอบ"),
        ("เปิดอุโมงค์ลับ {n} แห่ง", "กดปุ่มแดงเพื่อเปิดประตูอุโมงค์ {n} บาน"),
        ("ชนะติดกัน {n} วัน", "ชนะภารกิจประจำวัน {n} วันติดกัน"),
        ("ตก {n} ม. โดยไม่เก็บคุกกี้", "ในโหมดอาร์เคด ตก {n} ม. โดยไม่เก็บคุกกี้เลย"),
        ("ตก {n} ม. โดยไม่เก็บบูสเตอร์", "ตก {n} ม. โดยไม่เก็บบูสเตอร์เลย"),
        ("ซื้อบูสเตอร์ต่างชนิด {n} ชิ้น", "ซื้อบูสเตอร์ที่ยังไม่มีในร้าน {n} ชิ้น การอัปเกรดไม่นับ"),
        ("ซื้ออุปกรณ์ต่างชนิด {n} ชิ้น", "ซื้ออุปกรณ์ที่ยังไม่มีในร้าน {n} ชิ้น การอัปเกรดไม่นับ"),
        ("ปลดล็อกช่องอุปกรณ์ {n} ช่อง", "ซื้อช่องอุปกรณ์เพิ่ม {n} ช่อง"),
        ("ปลดล็อกบาร์ลีย์", "พาบาร์ลีย์มาร่วมทีม"),
        ("ปลดล็อกเพื่อนทุกคน", "ปลดล็อกเพื่อนทั้งเจ็ดของมังโก"),
        ("ตก {n} ม. กับ {who}", "ตกรวม {n} ม. โดยเล่นเป็น {who}"),
        ("ตก {n} ม. ใน{stage}", "ตกรวม {n} ม. ในด่าน{stage}"),
        ("ผ่านด่าน{stage}", "ไปให้ถึงจุดเช็กพอยต์สุดท้ายของ{stage}"),
    ],
}

# Language directory suffix -> table. Hungarian devices read the English texts
# (the game's text table has no Hungarian column), so they get English here too.
LANGUAGES = {
    "en": _EN, "fr": _FR, "it": _IT, "de": _DE, "es": _ES, "pt": _PT, "ru": _RU, "ko": _KO,
    "ja": _JA, "zh": _ZH, "zht": _ZHT, "id": _ID, "ms": _MS, "th": _TH, "hu": _EN,
}


def table(lang):
    """{"stages": [...], "kinds": {kind: (title, description)}} of one language."""
    src = LANGUAGES[lang]
    return {"stages": src["stages"], "kinds": dict(zip(KIND_ORDER, src["kinds"]))}


# Singular (and Russian "few") forms of the kinds whose ladders hold small
# numbers; the tables above give the plural. kind -> (title, description).
ONE = {
    "en": {
        "dollar": ("Grab a dollar pack", "Collect a dollar pack booster."),
        "superman": ("Fly like Superman", "Collect a superman booster."),
        "thunderbolt": ("Catch a thunderbolt", "Run with the thunderbolt once."),
        "gravitybelt": ("Wear the gravity belt", "Start a run with the gravity belt on."),
        "lotto": ("Spin with the lotto ticket", "Spin the slot machine once with the lotto ticket on."),
        "slotmachine": ("Spin the slot machine", "Play one spin on the slot machine."),
        "trap": ("Touch an electric trap", "Get zapped by a trap."),
        "tunnel": ("Open a secret tunnel", "Press the red button to open a tunnel door."),
        "dchallenge": ("Win the daily challenge", "Win the daily challenge once."),
        "Upgrade": ("Buy a booster", "Buy a booster you do not have yet in the shop; upgrades do not count."),
        "Gadget": ("Buy a gadget", "Buy a gadget you do not have yet in the shop; upgrades do not count."),
        "GadgetSlot": ("Unlock a gadget slot", "Buy an extra gadget slot."),
    },
    "fr": {
        "dollar": ("Attrape 1 liasse de dollars", "Ramasse 1 bonus dollars."),
        "thunderbolt": ("Attrape 1 éclair", "Cours avec l'éclair 1 fois."),
        "slotmachine": ("Joue 1 fois à la machine à sous", "Fais 1 tour de machine à sous."),
        "trap": ("Touche 1 piège électrique", "Prends 1 décharge de piège."),
        "tunnel": ("Ouvre 1 tunnel secret", "Appuie sur le bouton rouge pour ouvrir 1 porte de tunnel."),
        "dchallenge": ("Gagne le défi du jour", "Gagne le défi du jour 1 fois."),
        "Upgrade": ("Achète 1 bonus", "Achète à la boutique 1 bonus que tu n'as pas encore ; les améliorations ne comptent pas."),
        "Gadget": ("Achète 1 gadget", "Achète à la boutique 1 gadget que tu n'as pas encore ; les améliorations ne comptent pas."),
        "GadgetSlot": ("Débloque 1 emplacement de gadget", "Achète 1 emplacement de gadget en plus."),
    },
    "it": {
        "dollar": ("Prendi 1 mazzetta di dollari", "Raccogli 1 bonus dollaro."),
        "superman": ("Vola come Superman 1 volta", "Raccogli 1 bonus Superman."),
        "thunderbolt": ("Prendi 1 fulmine", "Corri con il fulmine 1 volta."),
        "gravitybelt": ("Indossa la cintura di gravità 1 volta", "Inizia 1 partita con la cintura di gravità."),
        "lotto": ("Gira 1 volta con il biglietto", "Gira la slot machine 1 volta con il biglietto della lotteria."),
        "slotmachine": ("Gira la slot machine 1 volta", "Fai 1 giro alla slot machine."),
        "trap": ("Tocca 1 trappola elettrica", "Prendi la scossa da 1 trappola."),
        "tunnel": ("Apri 1 tunnel segreto", "Premi il pulsante rosso per aprire 1 porta del tunnel."),
        "dchallenge": ("Vinci la sfida del giorno", "Vinci la sfida del giorno 1 volta."),
        "Upgrade": ("Compra 1 bonus", "Compra nel negozio 1 bonus che non hai ancora; i potenziamenti non contano."),
        "Gadget": ("Compra 1 gadget", "Compra nel negozio 1 gadget che non hai ancora; i potenziamenti non contano."),
    },
    "de": {
        "superman": ("Flieg einmal wie Superman", "Sammle 1 Superman-Booster."),
        "thunderbolt": ("Fang 1 Blitz", "Renne einmal mit dem Blitz."),
        "gravitybelt": ("Trage einmal den Schwerkraftgürtel", "Starte 1 Lauf mit dem Schwerkraftgürtel."),
        "lotto": ("Dreh einmal mit dem Lottoschein", "Dreh einmal am Spielautomaten mit dem Lottoschein."),
        "slotmachine": ("Dreh einmal am Spielautomaten", "Spiele 1 Drehung am Spielautomaten."),
        "trap": ("Berühre 1 Elektrofalle", "Lass dich von 1 Falle schocken."),
        "tunnel": ("Öffne 1 Geheimtunnel", "Drück den roten Knopf und öffne 1 Tunneltür."),
        "dchallenge": ("Gewinne die Tagesaufgabe", "Gewinne die Tagesaufgabe einmal."),
        "Upgrade": ("Kaufe einen Booster", "Kaufe im Laden einen Booster, den du noch nicht hast; Verbesserungen zählen nicht."),
        "Gadget": ("Kaufe 1 Gadget", "Kaufe im Laden ein Gadget, das du noch nicht hast; Verbesserungen zählen nicht."),
        "GadgetSlot": ("Schalte 1 Gadget-Platz frei", "Kaufe 1 zusätzlichen Gadget-Platz."),
    },
    "es": {
        "dollar": ("Atrapa 1 fajo de dólares", "Recoge 1 potenciador de dólares."),
        "superman": ("Vuela como Superman 1 vez", "Recoge 1 potenciador de Superman."),
        "thunderbolt": ("Atrapa 1 rayo", "Corre con el rayo 1 vez."),
        "gravitybelt": ("Usa el cinturón de gravedad 1 vez", "Empieza 1 partida con el cinturón de gravedad."),
        "lotto": ("Gira 1 vez con el boleto", "Gira la tragaperras 1 vez con el boleto de lotería."),
        "slotmachine": ("Gira la tragaperras 1 vez", "Juega 1 tirada en la tragaperras."),
        "trap": ("Toca 1 trampa eléctrica", "Llévate 1 descarga de trampa."),
        "tunnel": ("Abre 1 túnel secreto", "Pulsa el botón rojo para abrir 1 puerta de túnel."),
        "dchallenge": ("Gana el desafío diario", "Gana el desafío diario 1 vez."),
        "Upgrade": ("Compra 1 potenciador", "Compra en la tienda 1 potenciador que aún no tengas; las mejoras no cuentan."),
        "Gadget": ("Compra 1 artilugio", "Compra en la tienda 1 artilugio que aún no tengas; las mejoras no cuentan."),
        "GadgetSlot": ("Desbloquea 1 ranura", "Compra 1 ranura de artilugio extra."),
    },
    "pt": {
        "dollar": ("Pegue 1 maço de dólares", "Pegue 1 bônus de dólar."),
        "superman": ("Voe como o Superman 1 vez", "Pegue 1 bônus de Superman."),
        "thunderbolt": ("Pegue 1 raio", "Corra com o raio 1 vez."),
        "gravitybelt": ("Use o cinto de gravidade 1 vez", "Comece 1 partida com o cinto de gravidade."),
        "lotto": ("Gire 1 vez com o bilhete", "Gire o caça-níqueis 1 vez com o bilhete de loteria."),
        "slotmachine": ("Gire o caça-níqueis 1 vez", "Jogue 1 rodada no caça-níqueis."),
        "trap": ("Toque 1 armadilha elétrica", "Leve 1 choque de armadilha."),
        "tunnel": ("Abra 1 túnel secreto", "Aperte o botão vermelho para abrir 1 porta de túnel."),
        "dchallenge": ("Vença o desafio diário", "Vença o desafio diário 1 vez."),
        "Upgrade": ("Compre 1 bônus", "Compre na loja 1 bônus que você ainda não tem; melhorias não contam."),
        "Gadget": ("Compre 1 acessório", "Compre na loja 1 acessório que você ainda não tem; melhorias não contam."),
        "GadgetSlot": ("Libere 1 espaço de acessório", "Compre 1 espaço de acessório extra."),
    },
    "ru": {
        "dollar": ("Поймай {n} пачку долларов", "Собери {n} бонус с долларами."),
        "superman": ("Лети как Супермен {n} раз", "Собери {n} бонус Супермена."),
        "thunderbolt": ("Поймай {n} молнию", "Пробегись с молнией {n} раз."),
        "gravitybelt": ("Надень гравипояс {n} раз", "Начни {n} забег с гравипоясом."),
        "trap": ("Задень {n} электроловушку", "Получи разряд от {n} ловушки."),
        "tunnel": ("Открой {n} тайный туннель", "Нажми красную кнопку и открой {n} дверь туннеля."),
        "dchallenge": ("Выиграй ежедневное задание", "Выиграй ежедневное задание {n} раз."),
        "Upgrade": ("Купи {n} бонус", "Купи в магазине бонус, которого у тебя ещё нет; улучшения не считаются."),
        "Gadget": ("Купи {n} гаджет", "Купи в магазине гаджет, которого у тебя ещё нет; улучшения не считаются."),
        "GadgetSlot": ("Открой {n} слот для гаджета", "Купи {n} дополнительный слот для гаджета."),
    },
}
FEW = {
    "ru": {
        "dchallenge": ("Побеждай {n} дня подряд", "Выигрывай ежедневное задание {n} дня подряд."),
        "Upgrade": ("Купи {n} разных бонуса", "Купи в магазине {n} бонуса, которых у тебя ещё нет; улучшения не считаются."),
        "Gadget": ("Купи {n} разных гаджета", "Купи в магазине {n} гаджета, которых у тебя ещё нет; улучшения не считаются."),
        "GadgetSlot": ("Открой {n} слота гаджетов", "Купи {n} дополнительных слота для гаджетов."),
    },
}
ONE["hu"] = ONE["en"]


def plural_category(lang, n):
    """"one", "few" or "other" for the number n in the language (the CLDR rules
    of the languages that tell them apart in these texts)."""
    if lang == "ru":
        if n % 10 == 1 and n % 100 != 11:
            return "one"
        if 2 <= n % 10 <= 4 and not 12 <= n % 100 <= 14:
            return "few"
        return "other"
    if lang == "fr":
        return "one" if n in (0, 1) else "other"
    if lang in ("en", "hu", "it", "de", "es", "pt"):
        return "one" if n == 1 else "other"
    return "other"


def texts_for(lang, kind, n):
    """(title, description) templates of a mission of `kind` with limit n."""
    category = plural_category(lang, n)
    forms = {"one": ONE, "few": FEW}.get(category, {})
    if kind in forms.get(lang, {}):
        return forms[lang][kind]
    return table(lang)["kinds"][kind]
