#!/usr/bin/env python3
"""Writes the built-in texts of the resource library other than the
configuration document (make_kop.py): the script presets, default watch
lists, hidden tick-page sub-modes, plug-in list, edition class map, trade
colours, trade view sets, option strategies, the view layouts and the table
of the names they use. XML texts are Big5 with CR LF line ends.
"""
import glob
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PLATFORM = os.path.join(os.path.dirname(ROOT), 'platform')
RES=os.path.join(ROOT,'res')
os.makedirs(RES+'/texts',exist_ok=True)
def write(name, text, enc='big5', crlf=True):
    if crlf: text=text.replace('\r\n','\n').replace('\n','\r\n')
    data=text.encode(enc)
    open(os.path.join(RES,'texts',name),'wb').write(data)
    return len(data)
DECL="<?xml version='1.0' encoding='big5'?>\n"
DECL_SP="<?xml version='1.0' encoding='big5' ?>\n"
sizes={}
# ---- presets, default lists, sub-modes, plug-ins
sizes['PRESET.XML']=write('preset.xml', DECL_SP+'''<LMPreset>
\t<Group ID="" Name="User"/>
\t<Group ID="@" Name="Install"/>
\t<Group ID="System" Name="系統"/>
\t<Group ID="Vantrel" Name="凡特"/>
\t<Group ID="Meral" Name="美瑞"/>
</LMPreset>
''')
names=['自選一','自選二','自選三','自選四','自選五','自選六']
sizes[137]=write('default_lists.xml', DECL+'<Result>\n\t<DefSystemList Version="100">\n'+''.join('\t\t<List ID="ZRSYSLIST%d" Name="%s" Value="2330.TW"/>\n'%(i+1,n) for i,n in enumerate(names))+'\t</DefSystemList>\n</Result>\n')
subs=[(54,'主力分點'),(41,'控盤(詳)'),(49,'大盤統計'),(51,'最佳買賣II'),(66,'美股財報'),(67,'美股新聞'),(60,'大單追蹤'),(61,'成交分佈'),(62,'台股逐筆價量表'),(65,'警示'),(68,'機構持股'),(69,'ARK持股'),(70,'內部人交易'),(71,'財報預測'),(72,'投資分析'),(73,'美瑞權證')]
sizes[138]=write('hidden_submodes.xml', DECL+'<Result>\n\t<NoShowSubMode Version="100">\n'+''.join('\t\t<SubMode ID="%d" Name="%s"/>\n'%s for s in subs)+'\t</NoShowSubMode>\n</Result>\n')
sizes[140]=write('plugins.xml', DECL_SP+'<Plugin>\n\t<Dll ID="12" Path="koRuroOrder.dll" Name="ruro"/>\n</Plugin>\n')
# ---- edition class map (JSON)
def obj(d,ind):
    t='\t'*ind
    if isinstance(d,dict):
        items=[t+'\t"%s" : %s'%(k,obj(v,ind+1)) for k,v in d.items()]
        return '{\n'+',\n'.join(items)+'\n'+t+'}'
    if isinstance(d,list):
        return '[\n'+',\n'.join(t+'\t'+obj(v,ind+1) for v in d)+'\n'+t+']'
    return '"%s"'%d
mk=["STOCK","STOCKODD","FUTURES","OPTION","OPTIONM","STOCKHK","EMERGE","FUTURESM"]
cm={
 "TradeReport":{"STOCK":{"ViewReportClass":"CZRTradeBRVNStockReport"},"TFX":{"ViewReportClass":"CZRTradeBRVNTFXReport"},"HK":{"ViewReportClass":"CZRTradeBRVNHKReport"}},
 "TradeBar":{k:{"TradebarClass":v} for k,v in zip(mk,["CTradeBarBRVNStock","CTradeBarBRVNStockOdd","CTradeBarBRVNFutures","CTradeBarBRVNOption","CTradeBarBRVNOptionM","CTradeBarBRVNStockHK","CTradeBarBRVNEmerge","CTradeBarBRVNFuturesM"])},
 "MiniTradeBar":{k:{"TradebarClass":v} for k,v in zip(mk,["CMiniBRVNTradeStock","CMiniBRVNTradeStockOdd","CMiniBRVNTradeFuture","CMiniBRVNTradeOption","CMiniBRVNTradeOptionM","CMiniBRVNTradeStockHK","CMiniBRVNTradeEmerge","CMiniBRVNTradeFutureM"])},
 "TradeBarLayOut":{"LayOutClass":"LayoutProcessorBRVN"},
 "ZRTradeViewMgr":{"ZRTradeViewMgrClass":"CZRBRVNTradeViewMgr"},
 "CustomizeID":{"ClassName":"CCustomizeID_BRVN"},
 "CustomizeEvent":{"ClassName":"CCustomizeEvent_BRVN"},
 "ModifyDlgFactory":{"ClassName":"ModifyDlgFactory_BRVN"},
 "CMenuPurchaseHandler":{"ClassName":"CMenuCustomHandler_BRVN"},
 "CZRTradeSettingMgr":{"ClassName":"CZRTradeSettingBRVNMgr"},
 "NewZRQTHelper":{"ClassName":"ZRQTBRVNHelperImp"},
 "LoginBehaviorMgr":{"ClassName":"CLoginBehaviorMgr_BRVN"},
 "PWTradeManagerSettingUI":{"Permissions":"1"},
 "PWTradeVersionMgrBase":{"ClassName":"CPWTradeVersionMgr_BRVN"},
 "SupportOddBucket":{"Support":"False"},
 "AuthConfirmFactory":{"ClassName":"AuthConfirmFactory_BRVN"},
 "StatusBarBtn":{"BTN":[{"ID":"System_TradeBucket","Name":"下單夾","Width":"國國國國"},{"ID":"System_TradePane","Name":"下單列與回報列","Width":""},{"ID":"System_WinActReport","Name":"交易訊息","Width":"國國國國 "}]},
}
sizes[9716]=write('edition_classes.json', obj(cm,0)+'\n')
json.loads(open(os.path.join(RES,'texts','edition_classes.json'),'rb').read().decode('big5'))
# ---- trade report colours (two styles)
base=["TEXT","BACKGROUND","UPLIMIT","DOWNLIMIT","UP","DOWN","EVEN","GRIDLINE","HEADER_TEXT","HEADER_BACKGROUND","SELECT_TEXT","SELECT_BACKGROUND","ODDROW","EVENROW","BUY","SELL","FOCUS","DISABLE","TITLE_TEXT","TITLE_BACKGROUND","BORDER","BUTTON_FACE","BUTTON_TEXT","WARNING","ERROR","SUMMARY_TEXT","SUMMARY_BACKGROUND","LINK","HINT","TOTAL"]
groups=[("ORDER",["TEXT","BACKGROUND","BUY","SELL","CANCEL","FAIL","PARTIAL","FILLED","RESERVE","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","PRICE","QTY","STATUS","TIME","ACCOUNT"]),
 ("MATCH",["TEXT","BACKGROUND","BUY","SELL","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","PRICE","QTY","TIME","AMOUNT","FEE","TAX"]),
 ("MATCHSORT",["TEXT","BACKGROUND","BUY","SELL","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","GROUP_TEXT","GROUP_BACKGROUND","SUBTOTAL_TEXT","SUBTOTAL_BACKGROUND","PRICE","QTY","AVGPRICE","AMOUNT"]),
 ("POSITION",["TEXT","BACKGROUND","LONG","SHORT","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","PROFIT","LOSS","EVEN","COST","MARKETPRICE","QTY"]),
 ("INVENTORY",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","PROFIT","LOSS","EVEN","COST","MARKETPRICE","QTY","RATIO"]),
 ("BALANCE",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","POSITIVE","NEGATIVE","CURRENCY","TOTAL"]),
 ("PROFIT",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","PROFIT","LOSS","EVEN","TOTAL"]),
 ("FUTURES",["TEXT","BACKGROUND","BUY","SELL","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","MARGIN","RISK","PROFIT","LOSS"]),
 ("OPTION",["TEXT","BACKGROUND","CALL","PUT","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","STRIKE","PREMIUM"]),
 ("HK",["TEXT","BACKGROUND","BUY","SELL","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","CURRENCY","EXCHANGE"]),
 ("EMERGE",["TEXT","BACKGROUND","BUY","SELL","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW"]),
 ("SUMMARY",["TEXT","BACKGROUND","LABEL","VALUE","POSITIVE","NEGATIVE","BORDER","TITLE"]),
 ("STATEMENT",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","IN","OUT"]),
 ("QUOTA",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","AVAILABLE","USED","EXCEED"]),
 ("HISTORY",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","BUY","SELL"]),
 ("BUCKET",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","BUY","SELL","SENT","ERROR"]),
 ("STRATEGY",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","TRACK","TRIGGER","PROFIT","LOSS"]),
 ("ODDLOT",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","ODDROW","EVENROW","BUY","SELL"]),
 ("SUBSCRIPTION",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","SELECT","GRIDLINE","OPEN","CLOSED","WIN","LOSE"]),
 ("CERT",["TEXT","BACKGROUND","VALID","EXPIRING","EXPIRED","BORDER"]),
 ("REPORTNEWCOLOR",["TEXT","BACKGROUND","HEADER_TEXT","HEADER_BACKGROUND","SELECT_TEXT","SELECT_BACKGROUND","ODDROW","EVENROW","GRIDLINE","BUY","SELL","UP","DOWN","EVEN","CANCEL","FAIL","TIME","QTY","SYMBOL","PRICEVALUE"])]
names=["CLR_"+b for b in base]
for g,suf in groups: names+=["CLR_%s_%s"%(g,s) for s in suf]
assert len(names)==290, len(names)
import hashlib
def rgb(name,style):
    h=hashlib.md5((name+str(style)).encode()).digest()
    n=name
    if style==0:   # dark background
        if n.endswith('BACKGROUND') or 'ODDROW' in n or 'EVENROW' in n: return (0,0,(h[0]%40))
        if 'GRIDLINE' in n or 'BORDER' in n: return (64,64,64)
    else:
        if n.endswith('BACKGROUND') or 'ODDROW' in n or 'EVENROW' in n: return (255,255,255-(h[0]%24))
        if 'GRIDLINE' in n or 'BORDER' in n: return (192,192,192)
    if any(k in n for k in ('UPLIMIT',)): return (255,255,255) if style==0 else (255,0,0)
    if any(k in n for k in ('DOWNLIMIT',)): return (0,0,0) if style==0 else (0,128,0)
    if any(k in n for k in ('_UP','BUY','PROFIT','LONG','CALL','POSITIVE','_IN')): return (255,64,64) if style==0 else (224,0,0)
    if any(k in n for k in ('_DOWN','SELL','LOSS','SHORT','PUT','NEGATIVE','_OUT')): return (0,220,0) if style==0 else (0,140,0)
    if 'EVEN' in n: return (255,255,255) if style==0 else (0,0,0)
    if 'TEXT' in n or 'VALUE' in n: return (230,230,230) if style==0 else (0,0,0)
    return tuple((h[i] if style==0 else 255-h[i]//2) for i in range(3))
body=''
for st in (0,1):
    body+='\t<Colorset Style="%d">\n'%st
    for i,n in enumerate(names):
        r,g,b=rgb(n,st)
        body+='\t\t<color ID="%d" Name="%s" R="%d" G="%d" B="%d"/>\n'%(i+1,n,r,g,b)
    body+='\t</Colorset>\n'
sizes[144]=write('trade_report_colors.xml', DECL+'<Result>\n'+body+'</Result>\n')
# ---- trade colours
tc=[(0,'Buy','0xDA, 0x20, 0x27, 0'),(1,'Sell','0, 128, 255, 0'),(2,'WinBuy','0xF5, 0xD5, 0xD6, 0'),(3,'WinSell','0xCC, 0xE5, 0xFF, 0'),(4,'BuySellNullBase','0x80, 0x80, 0x80, 0'),(5,'BuySellNull','0xA0, 0xA0, 0xA0, 0'),(6,'WinBuySellNull','0xF0, 0xF0, 0xF0, 0'),(7,'TradeBarTitle','0x33, 0x33, 0x33, 0'),(8,'PickerBk','255, 255, 255, 0'),(9,'PickerP0','0xDA, 0x20, 0x27, 0'),(10,'PickerP1','0xE8, 0x6A, 0x6E, 0'),(11,'PickerP2','0x80, 0x80, 0x80, 0'),(12,'PickerP3','0x4D, 0xA6, 0xFF, 0'),(13,'PickerP4','0, 128, 255, 0'),(14,'ReportBkDefault','255, 255, 255, 0'),(15,'ReportBkBuy','0xFD, 0xEC, 0xEC, 0'),(16,'ReportBkSell','0xE8, 0xF3, 0xFF, 0'),(17,'QueryAccount','0x1F, 0x4E, 0x79, 0'),(18,'SummaryBk','0xF2, 0xF2, 0xF2, 0'),(19,'SymbolInfo','0x40, 0x40, 0x40, 0'),(20,'QuoteHeaderText','255, 255, 255, 0'),(21,'QuoteHeaderBk','0x4A, 0x4A, 0x4A, 0'),(22,'QuoteListBk','255, 255, 255, 0'),(23,'BrokerLogo','0xC0, 0x00, 0x00, 0'),(24,'RequestLabel','0x59, 0x59, 0x59, 0'),(25,'QuotePriceUp','0xDA, 0x20, 0x27, 0'),(26,'QuotePriceDown','0x00, 0x99, 0x33, 0'),(27,'QuotePriceEven','0, 0, 0, 0'),(28,'QuoteRatioBorder','0xBF, 0xBF, 0xBF, 0'),(29,'ReportBkNull','0xFA, 0xFA, 0xFA, 0'),(30,'RequestDescription','0x80, 0x80, 0x80, 0'),(31,'QuoteHeaderBk2','0x5F, 0x5F, 0x5F, 0'),(32,'QuoteHeaderPush','0x30, 0x30, 0x30, 0'),(33,'QuoteHeaderPush2','0x25, 0x25, 0x25, 0'),(34,'QuoteHeaderShadow','0x1A, 0x1A, 0x1A, 0'),(35,'QuoteHeaderSeparator','0x80, 0x80, 0x80, 0'),(36,'HoldingOT0','0xDA, 0x20, 0x27, 0'),(37,'HoldingOT5','0xFF, 0x8C, 0x00, 0'),(38,'HoldingOT6','0x70, 0x30, 0xA0, 0'),(39,'BuyBase','0xFC, 0xE4, 0xE4, 0'),(40,'SellBase','0xDD, 0xEB, 0xF7, 0'),(41,'QueryTime','0x59, 0x59, 0x59, 0'),(42,'FormError','0xFF, 0x00, 0x00, 0'),(43,'PickerBackUp','0xFD, 0xEC, 0xEC, 0'),(44,'PickerBackDown','0xE2, 0xF0, 0xD9, 0'),(45,'PickerBackNow','0xFF, 0xF2, 0xCC, 0'),(81,'TradeBar_OddLot','0xFF, 0xF8, 0xE1, 0')]
def tradecolors(with_odd):
    s=DECL+'<colorset>\n\t<!-- Value: R, G, B, Alpha; each component decimal or hexadecimal with 0x -->\n'
    for i,n,v in tc:
        if i==81 and not with_odd: continue
        if n=='WinBuy': s+='\t<!-- <color ID="2" Name="WinBuy" Value="0xFF, 0xE1, 0xE1, 0"/> -->\n'
        if n=='WinSell': s+='\t<!-- <color ID="3" Name="WinSell" Value="0xD9, 0xEC, 0xFF, 0"/> -->\n'
        s+='\t<color ID="%d" Name="%s" Value="%s"/>\n'%(i,n,v)
    return s+'\t<BarClrStyle Style="0"/>\n</colorset>\n'
assert len(tc)==47
sizes[146]=write('trade_colors.xml', tradecolors(True))
sizes[29580]=write('trade_colors_no_oddlot.xml', tradecolors(False))
# ---- trade view sets
def attrs(d): return ''.join(' %s="%s"'%(k,v) for k,v in d.items())
s='<TradeViewSubSet>\n'
for sub,views,tt in ((0,range(5021,5030),0),(100,[5121,5122,5124,5125,5126,5127,5128,5130],1),(300,range(5021,5029),0)):
    s+='\t<Tab SubID="%d">\n'%sub+''.join('\t\t<View ID="%d" TradeType="%d"/>\n'%(v,tt) for v in views)+'\t</Tab>\n'
sizes[9715]=write('trade_view_subset.xml', s+'</TradeViewSubSet>\n')
STOCK=[(5601,5000,'委託查詢','QueryOrder'),(5602,5001,'成交回報','QueryMatch'),(5603,5002,'證券下單暫存匣','OrderBox'),(5604,5003,'即時庫存','Inventory'),(5605,5004,'持股賣出','SellHolding'),(5606,5005,'融券回補','ShortCover'),(5607,5006,'當日沖銷','DayTrade'),(5608,5007,'股票申購','Subscription')]
STOCKSUB=[(5621,5021,'歷史委託記錄','HistoryOrder'),(5622,5022,'歷史成交記錄','HistoryMatch'),(5631,5031,'今日成交試算','MatchEstimate'),(5623,5023,'對帳單','Statement'),(5624,5024,'整戶維持率','Maintenance'),(5625,5025,'交割款查詢','Settlement'),(5626,5026,'庫存損益','InventoryProfit'),(5627,5027,'已實現損益','RealizedProfit'),(5628,5028,'資券配額','MarginQuota'),(5629,5029,'警示股','WarningStock'),(5630,5030,'個人資料','Profile')]
EMERGE=[(5671,5000,'委託查詢','QueryOrder'),(5672,5001,'成交回報','QueryMatch'),(5673,5300,'興櫃下單暫存匣','OrderBox'),(5674,5003,'即時庫存','Inventory'),(5675,5004,'持股賣出','SellHolding')]
EMERGESUB=[(5677,5021,'歷史委託記錄','HistoryOrder'),(5678,5022,'歷史成交記錄','HistoryMatch'),(5679,5023,'對帳單','Statement'),(5680,5025,'交割款查詢','Settlement'),(5681,5026,'庫存損益','InventoryProfit'),(5682,5027,'已實現損益','RealizedProfit')]
HK=[(5761,5300,'委託查詢','QueryOrder'),(5762,5301,'成交回報','QueryMatch'),(5763,5310,'歷史委託','HistoryOrder'),(5764,5311,'歷史成交','HistoryMatch'),(5765,5318,'已實現損益','RealizedProfit'),(5766,5313,'帳戶餘額','Balance'),(5767,5302,'複委託下單暫存匣','OrderBox'),(5768,5303,'即時庫存','Inventory'),(5769,5317,'預估未實現損益','UnrealizedProfit'),(5770,5281,'預估當日淨收付','NetSettlement'),(5771,5304,'持股賣出','SellHolding'),(5772,5280,'當日交易總表','DaySummary')]
HKSUB=[(5781,5312,'對帳單','Statement'),(5782,5314,'交割明細','SettlementDetail'),(5783,5315,'匯率查詢','ExchangeRate'),(5784,5316,'資產總覽','Assets'),(5785,5319,'入金記錄','Deposit'),(5786,5320,'出金記錄','Withdrawal')]
def views(market, lst, ind):
    out=''
    for vid,foot,name,cls in lst:
        a={'ID':vid,'Footer':foot,'Name':name,'Class':'CView'+'BRVN'+market+cls}
        if cls=='OrderBox': a['Bucket']='1'; a['Implement']='COrderEntry'+'BRVN'+market
        out+='\t'*ind+'<View%s/>\n'%attrs(a)
    return out
def subgroup(vid,foot,name,subtype,market,subs,ind):
    out='\t'*ind+'<View ID="%d" Footer="%d" Name="%s" SubType="%d">\n'%(vid,foot,name,subtype)
    for sid,sfoot,sname,scls in subs:
        out+='\t'*(ind+1)+'<SubView ID="%d" Footer="%d" Name="%s" Class="CViewBRVN%s%s"/>\n'%(sid,sfoot,sname,market,scls)
    return out+'\t'*ind+'</View>\n'
s=DECL+'<!-- The elements are defined with the trade view manager of the trade components (TradeViewSet). -->\n'
s+='<!-- View IDs and SubTypes are unique; a View and a SubView may share an ID. -->\n<TradeViewSet>\n'
s+='\t<TradeViewMode>\n\t\t<Stock>\n'+views('Stock',STOCK,3)+subgroup(5609,5008,'證券帳務',0,'Stock',STOCKSUB,3)+'\t\t</Stock>\n'
s+='\t\t<Emerge>\n'+views('Emerge',EMERGE,3)+subgroup(5676,5008,'興櫃帳務',300,'Emerge',EMERGESUB,3)+'\t\t</Emerge>\n'
s+='\t\t<HK>\n'+views('HK',HK,3)+subgroup(5773,5308,'複委託帳務',200,'HK',HKSUB,3)+'\t\t</HK>\n\t</TradeViewMode>\n'
s+='\t<TradeBarMode>\n'
for i,(bid,impl,name) in enumerate(((0,'CTradeBarBRVNMini','迷你下單'),(1,'CTradeBarBRVNStock','證券下單列'),(3,'CTradeBarBRVNEmerge','興櫃下單列'))):
    s+='\t\t<View TradeBar="1" ID="%d" Class="CViewTradeBarBase" Implement="%s" Name="%s"/>\n'%(bid,impl,name)
s+='\t</TradeBarMode>\n\t<TradeQuickMode>\n'
for mk,lst in (('Stock',[(0,'委託','QuickOrder'),(1,'成交','QuickMatch'),(2,'即時庫存','QuickInventory')]),('Future',[(0,'委託','QuickOrder'),(1,'成交','QuickMatch')]),('HK',[(0,'委託','QuickOrder'),(1,'成交','QuickMatch'),(3,'庫存','QuickInventory')])):
    s+='\t\t<%s>\n'%mk+''.join('\t\t\t<View ID="%d" Class="CViewBRVN%s%s" Name="%s"/>\n'%(i,mk,c,n) for i,n,c in lst)+'\t\t</%s>\n'%mk
s+='\t</TradeQuickMode>\n\t<TradeReportMode>\n'
for mk,c in (('Stock','CZRTradeBRVNStockReport'),('Future','CZRTradeBRVNTFXReport'),('HK','CZRTradeBRVNHKReport')):
    s+='\t\t<%s>\n\t\t\t<View Implement="%s"/>\n\t\t</%s>\n'%(mk,c,mk)
s+='\t</TradeReportMode>\n\t<TradeBookMode>\n\t\t<Stock>\n'
bk=[(5621,5021,'歷史委託記錄','HistoryOrder'),(5622,5022,'歷史成交記錄','HistoryMatch'),(5631,5031,'今日成交試算','MatchEstimate'),(5623,5023,'對帳單','Statement'),(5624,5024,'整戶維持率','Maintenance'),(5625,5028,'交割款查詢','Settlement'),(5626,5029,'警示/全額股','WarningStock')]
s+=subgroup(5617,5008,'證券帳務',0,'Stock',bk,3)+'\t\t</Stock>\n\t\t<Emerge>\n'
s+=subgroup(5687,5008,'興櫃帳務',300,'Emerge',[(5701,5021,'歷史委託記錄','HistoryOrder'),(5702,5022,'歷史成交記錄','HistoryMatch'),(5703,5023,'對帳單','Statement')],3)
s+='\t\t</Emerge>\n\t</TradeBookMode>\n</TradeViewSet>\n'
sizes[9758]=write('trade_view_set.xml', s)
# ---- option strategies
strat=[('看多策略',64,5217,[('買進買權','預期大漲，風險有限'),('賣出賣權','預期不跌，收取權利金'),('買權多頭價差','預期小漲，成本較低'),('賣權多頭價差','預期小漲，收取權利金'),('合成多頭','以選擇權組合期貨多單'),('買權比率價差','預期溫和上漲'),('賣權比率價差','預期不跌'),('多頭蝶式','預期漲至特定價位'),('多頭兀鷹','預期漲至特定區間'),('買進期貨避險賣權','持有多單並避險'),('多頭轉換','鎖定多頭價差')],['CRule0%d'%i for i in range(10)]+['CRule010']),
 ('看空策略',65,5218,[('買進賣權','預期大跌，風險有限'),('賣出買權','預期不漲，收取權利金'),('買權空頭價差','預期小跌，收取權利金'),('賣權空頭價差','預期小跌，成本較低'),('合成空頭','以選擇權組合期貨空單'),('賣權比率價差','預期溫和下跌'),('買權比率價差','預期不漲'),('空頭蝶式','預期跌至特定價位'),('空頭兀鷹','預期跌至特定區間'),('賣出期貨避險買權','持有空單並避險'),('空頭轉換','鎖定空頭價差')],['CRule1%d'%i for i in range(10)]+['CRule110']),
 ('盤整策略',66,5219,[('賣出跨式','預期盤整，收取權利金'),('賣出勒式','預期區間盤整'),('買進蝶式','預期收斂至特定價位'),('買進兀鷹','預期區間盤整，風險有限'),('賣出鐵蝶','預期盤整，風險有限'),('賣出鐵兀鷹','預期區間盤整，風險有限'),('時間價差','賺取時間價值'),('對角價差','賺取時間價值與方向')],['CRule2%d'%i for i in range(8)]),
 ('突破盤局',67,5220,[('買進跨式','預期大漲或大跌'),('買進勒式','預期大幅波動'),('賣出蝶式','預期突破盤整區間')],['CRule3%d'%i for i in range(3)]),
 ('自訂策略',68,5222,[('自訂策略一','自行組合的策略'),('自訂策略二','自行組合的策略')],['CRule33','CRule34'])]
s=DECL+'<OptionStrategySet>\n\t<GroupDoc type="14" ID="502" Description="選擇權策略" Tips="選擇權策略" PreCreate="1" InitView="0" OrderView="502,5" QueryView="501,0" MatchView="501,1" PreOrderView="501,0" TrackView="502,6" ViewCount="7">\n'
for v,(name,vd,foot,lst,rules) in enumerate(strat):
    s+='\t\t<View-%d Class="CViewStrategy" Description="%s" NoTitle="1" ViewData="%d" Footer="%d">\n'%(v,name,vd,foot)
    for k,((sn,sd),rule) in enumerate(zip(lst,rules)):
        extra=' Type="1"' if v==4 else ''
        s+='\t\t\t<Strategy Name="%s" Description="%s" IconIndex="%d" ClassRule="%s"%s/>\n'%(sn,sd,k,rule,extra)
    s+='\t\t</View-%d>\n'%v
s+='\t\t<View-5 Class="CViewStrategyDeal" Description="策略下單" NoTitle="1" ViewData="69" Footer="5221">\n\t\t\t<StrategyButtons>\n'
s+=''.join('\t\t\t\t<StrategyButton RefView="%d" Text="%s"/>\n'%(i,strat[i][0]) for i in range(5))
s+='\t\t\t</StrategyButtons>\n\t\t</View-5>\n\t\t<View-6 Class="CViewStrategyTrack" Description="策略追蹤" NoTitle="1" ViewData="70" Footer="5223"/>\n\t</GroupDoc>\n</OptionStrategySet>\n'
sizes[9759]=write('option_strategies.xml', s)
# ---- control-name table of the view layouts (INI)
FAM=r'(?:WS|WS_EX|ES|CBS|LBS|LVS|LVS_EX|TVS|TVS_EX|DTS|DT|BS|SS|SBS|TCS|PBS|TBS|UDS|MCS|HDS|RBS|CCS|DS|WM|BM|CB|LB|EM|SW|SWP|MB|COLOR|VK|LVM|TVM|TCM|HDM|SB|MF|MFT|MFS|TPM|CS|GWL|SM|DTM|MCM|UDM|PBM|TBM|LVN|TVN|NM|TCN|BN|EN|CBN|LBN|HDN|DTN|SC|HT|MA|GW|PM|QS|RDW|SPI|WA|WMSZ|SIZE|IMAGE|LR|DLGC|TTS|TTM|TTF|STM|SBM|SIF|ESB|CF|FW|ODS|ODT|ODA|MK|LVCF|LVCFMT|LVIF|LVIS|LVNI|LVHT|LVSIL|TVIF|TVIS|TVE|TVGN|TVHT|TCIF|TCHT|HDI|HDF|CDDS|CDRF|CDIS|SWP|TB|TBSTATE|TBSTYLE|BTNS|ILC|ILD|CLR|IDC|IDI|IDOK|IDCANCEL|GDT|MCSC|FVIRTKEY|LWA|ULW|AW|SS|SWP|WVR|SPIF|SIZE|HWND)_?[A-Z0-9_]*'
vals={}
order=[]
for f in sorted(glob.glob(os.path.join(PLATFORM,'ui','*.h')))+sorted(glob.glob(os.path.join(PLATFORM,'base','wintypes.h'))):
    for m in re.finditer(r'^#define ('+FAM+r')\s+\(?(-?(?:0x[0-9A-Fa-f]+|\d+))[uUlL]*\)?\s*(?://.*)?$',open(f).read(),re.M):
        n=m.group(1); v=int(m.group(2),0)
        if n.startswith('HWND_') or n in vals: continue
        if v<0: v&=0xFFFFFFFF
        vals[n]=v; order.append(n)
rc=[('IDC_REPORT%d'%i,6947+i) for i in range(5)]+[('IDC_BROWSER%d'%i,6970+i) for i in range(5)]
rc+=[('IDC_ST%d'%i,650+i) for i in range(20)]+[('IDC_ST%d'%(20+i),697+i) for i in range(5)]+[('IDC_ST%d'%(25+i),703+i) for i in range(6)]
rc+=[('IDC_CB%d'%i,670+i) for i in range(14)]+[('IDC_AUTO',688),('IDC_DAYTRADE',689)]+[('IDC_SELECT%d'%i,690+i) for i in range(5)]
rc+=[('IDC_RDO_BUY',695),('IDC_RDO_SELL',696)]+[('IDC_EDT%d'%i,710+i) for i in range(10)]+[('IDC_RDO%d'%i,720+i) for i in range(10)]
rc+=[('IDC_CHK%d'%i,730+i) for i in range(10)]+[('IDC_BTN%d'%i,740+i) for i in range(51)]+[('IDC_DATETIME_0',791),('IDC_DATETIME_1',792)]+[('IDC_XLIST%d'%i,793+i) for i in range(5)]
ini='[RC]\n'+''.join('%s=%d\n'%kv for kv in rc)+'\n[WINUSER]\n'+''.join('%s=%d\n'%(n,vals[n]) for n in order)
sizes[29638]=write('layout_names.ini', ini)
WINUSER=vals; RCNAMES=dict(rc)
# ---- view layouts of the query views
def col(text,width,**kw):
    a={'text':text,'width':str(width),'sortable':'1','resizable':'1'}; a.update({k:str(v) for k,v in kw.items()})
    return '\t\t\t<ReportColumn%s/>\n'%attrs(a)
def layout(title, cols, dates=0, extra_row='', words=(), checks=0, report='Report', browser=False, listview=None):
    s=DECL+'<View name="%s">\n'%title
    s+='\t<Row height="25px" start="4" xgap="4" ygap="4" name="filter">\n'
    s+='\t\t<Static id="IDC_ST0" width="4s" height="match_parent" text="帳號" style="SS_CENTERIMAGE|SS_RIGHT"/>\n'
    s+='\t\t<ComboBoxW id="IDC_CB0" name="account" width="22s" height="300px" style="WS_VSCROLL|CBS_DROPDOWNLIST"/>\n'
    if dates:
        s+='\t\t<Static id="IDC_ST1" width="4s" height="match_parent" text="日期" style="SS_CENTERIMAGE|SS_RIGHT"/>\n'
        s+='\t\t<DateTime id="IDC_DATETIME_0" name="from" width="12s" height="match_parent" style="DTS_SHORTDATEFORMAT|WS_TABSTOP"/>\n'
        s+='\t\t<Static id="IDC_ST2" width="2s" height="match_parent" text="~" style="SS_CENTER|SS_CENTERIMAGE"/>\n'
        s+='\t\t<DateTime id="IDC_DATETIME_1" name="to" width="12s" height="match_parent" style="DTS_SHORTDATEFORMAT|WS_TABSTOP"/>\n'
    for i in range(checks):
        s+='\t\t<Button id="IDC_CHK%d" name="filter%d" width="10s" height="match_parent" text="%s" style="BS_AUTOCHECKBOX|WS_TABSTOP"/>\n'%(i,i,words[i][1] if i<len(words) else '篩選')
    s+='\t\t<IconButton id="IDC_BTN0" name="query" width="8s" height="match_parent" text="查詢" iconID="1"/>\n'
    s+='\t\t<DropDownButton id="IDC_BTN1" name="export" width="8s" height="match_parent" text="匯出"/>\n'
    s+='\t</Row>\n'+extra_row
    s+='\t<Row height="match_parent" start="4" xgap="0" ygap="4" name="data">\n'
    if browser:
        s+='\t\t<Browser id="IDC_BROWSER0" name="page" width="match_parent" height="match_parent"/>\n'
    elif listview:
        s+='\t\t<List id="IDC_XLIST0" name="fields" width="match_parent" height="match_parent" style="LVS_REPORT|LVS_SHOWSELALWAYS|WS_VSCROLL">\n'
        for w,bg in listview: s+='\t\t\t<ListColumn width="%s" style="DT_VCENTER|DT_LEFT" bgColor="%s"/>\n'%(w,bg)
        s+='\t\t</List>\n'
    else:
        s+='\t\t<%s id="IDC_REPORT0" name="grid" width="match_parent" height="match_parent" style="WS_VSCROLL|WS_TABSTOP">\n'%report
        s+=''.join(cols)
        s+='\t\t</%s>\n'%report
    s+='\t</Row>\n'
    s+='\t<Row height="20px" start="4" xgap="8" ygap="2" name="summary">\n\t\t<Static id="IDC_ST3" width="match_parent" height="match_parent" text="" style="SS_LEFT|SS_CENTERIMAGE"/>\n\t</Row>\n'
    if words:
        s+='\t<Dictionary>\n'+''.join('\t\t<Word name="%s" text="%s"/>\n'%w for w in words)+'\t</Dictionary>\n'
    return s+'</View>\n'
C=lambda *names: [col(n,w, **({'type':'check','width':'24','text':''} if n=='chk' else {})) if n!='chk' else col('',24,type='check',sortable='0') for n,w in names]
base_order=[('chk',24),('委託時間',70),('商品',90),('買賣',40),('價格',60),('委託量',60),('成交量',60),('取消量',60),('狀態',80),('委託書號',70)]
LAYOUTS={
 29639:('委託查詢',base_order,0,[('empty','查無資料'),('cancel','刪單'),('change','改量')],0),
 30000:('委託查詢',base_order,0,[('cancelall','全部刪單'),('onlyopen','只顯示可刪改')],2),
 30001:('成交回報',[('成交時間',70),('商品',90),('買賣',40),('成交價',60),('成交量',60),('委託書號',70),('市場',50)],0,[('empty','查無資料')],0),
 30002:('即時庫存',[('商品',90),('類別',50),('庫存',60),('均價',60),('現價',60),('市值',80),('損益',80),('報酬率',60)],0,[('sum','合計')],0),
 30003:('持股賣出',[('chk',24),('商品',90),('可賣股數',60),('賣出股數',60),('賣出價',60),('現價',60)],0,[('sell','賣出')],0),
 30004:('融券回補',[('chk',24),('商品',90),('融券股數',60),('回補股數',60),('回補價',60),('現價',60)],0,[('cover','回補')],0),
 30005:('當日沖銷',[('chk',24),('商品',90),('買進股數',60),('賣出股數',60),('可沖股數',60),('現價',60)],0,[('daytrade','沖銷')],0),
 30006:('股票申購',[('商品',90),('申購期間',120),('承銷價',60),('申購股數',60),('抽籤日',70),('狀態',80)],0,[('apply','申購')],0),
 30007:('歷史委託記錄',[('委託日期',70),('委託時間',70),('商品',90),('買賣',40),('價格',60),('委託量',60),('成交量',60),('狀態',80)],1,[('empty','查無資料')],0),
 30008:('歷史成交記錄',[('成交日期',70),('商品',90),('買賣',40),('成交價',60),('成交量',60),('價金',80),('手續費',60),('交易稅',60)],1,[('empty','查無資料')],0),
 30009:('對帳單',None,1,[('print','列印')],0),
 30010:('整戶維持率',[('項目',120),('金額',100),('維持率',70)],0,[('warn','維持率不足')],0),
 30011:('交割款查詢',[('交割日',70),('應收',90),('應付',90),('淨收付',90),('幣別',50)],1,[('empty','查無資料')],0),
 30012:('庫存損益',[('商品',90),('庫存',60),('成本',80),('市值',80),('未實現損益',90),('報酬率',60)],0,[('sum','合計')],0),
 30013:('已實現損益',[('成交日期',70),('商品',90),('股數',60),('成本',80),('價金',80),('損益',80),('報酬率',60)],1,[('sum','合計')],0),
 30014:('資券配額',[('商品',90),('融資額度',80),('融券額度',80),('資成數',60),('券成數',60)],0,[],0),
 30015:('警示股',[('商品',90),('類別',80),('處置期間',120),('說明',200)],0,[],0),
 30016:('個人資料',None,0,[('name','姓名'),('phone','電話'),('mail','電子郵件')],0),
 30017:('今日成交試算',[('商品',90),('買賣',40),('成交量',60),('均價',60),('價金',80),('手續費',60),('交易稅',60),('淨收付',80)],0,[('sum','合計')],0),
 30020:('帳戶餘額',[('幣別',50),('可用餘額',90),('在途金額',90),('圈存金額',90),('帳戶餘額',90)],0,[],0),
}
for lid,(title,cols,dates,words,checks) in LAYOUTS.items():
    if lid==30009: text=layout(title,[],dates,words=words,browser=True)
    elif lid==30016: text=layout(title,[],0,words=words,listview=[('12s','RGB(255,252,213)'),('match_parent','RGB(255,255,255)')])
    else:
        cl=[col('',24,type='check',sortable='0') if n=='chk' else col(n,w) for n,w in cols]
        text=layout(title,cl,dates,words=words,checks=checks,report='mrowreport' if lid in (30000,29639) else 'Report')
    # every id and style name the layout uses is in the name table
    for idn in re.findall(r' id="([A-Z0-9_]+)"',text): assert idn in RCNAMES, idn
    for st in re.findall(r' style="([^"]+)"',text):
        for n in st.split('|'): assert n in WINUSER, n
    sizes[lid]=write('view_layout_%d.xml'%lid, text)
